// SPDX-License-Identifier: MIT
// Calc over UNO: the app (a desktop reached through a socket) and its
// documents. Every call turns UNO's exceptions into refusals.
#include "excel/uno/CalcConnector.h"
#include "excel/uno/UnoRelays.h"
#include "excel/uno/UnoSheet.h"
#include "excel/uno/UnoText.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/XCloseBroadcaster.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ref.hxx>

#include <QFileInfo>
#include <QUrl>

#include <map>
#include <mutex>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace orb::sheet {
namespace uno {
namespace {

// The client's own UNO runtime, made once; it must know where LibreOffice's
// types live before it starts, or creating the desktop crashes.
SheetResult<Reference<css::uno::XComponentContext>> localContext()
{
    // The statics live for the whole program; call_once bootstraps once even when first called
    // from several threads.
    static std::once_flag once;
    static Reference<css::uno::XComponentContext> context;
    static QString failure;
    std::call_once(once, [] {
        try {
            // URE_BOOTSTRAP names the fundamentalrc of a LibreOffice installed under
            // /usr/lib/libreoffice; it is set before defaultBootstrap_InitialComponentContext
            // reads it.
            rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"),
                                OUString("vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc"));
            context = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const css::uno::Exception& error) {
            failure = QStringLiteral("The UNO runtime of LibreOffice did not start: ") + toQ(error.Message);
        }
    });
    // A failed bootstrap is not retried: every later call returns the same refusal.
    if (!context.is())
        return Refusal{failure};
    return context;
}

QString titleOf(const Reference<css::uno::XInterface>& document)
{
    // Documents without XTitle get an empty name.
    const Reference<css::frame::XTitle> title(document, UNO_QUERY);
    return title.is() ? toQ(title->getTitle()) : QString();
}

// The file format Calc stores a new file in, from its name.
OUString filterFor(const QString& path)
{
    // The suffix is compared in lower case: "Book.XLSX" gives the Excel 2007 XML filter; no suffix
    // or any other suffix gives calc8, Calc's own format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx")
        return OUString("Calc MS Excel 2007 XML");
    if (suffix == u"xls")
        return OUString("MS Excel 97");
    return OUString("calc8");
}

// A handle to one open document; several handles to the same document can exist, sharing its close
// relay.
class UnoWorkbook final : public Workbook {
public:
    // The UNO references copy (they have no move): taken by reference.
    UnoWorkbook(const Reference<css::sheet::XSpreadsheetDocument>& document, QString name,
                const rtl::Reference<CloseRelay>& closeRelay)
        : document_(document)
        , name_(std::move(name))
        , closeRelay_(closeRelay)
    {
    }

    QString name() const override { return name_; }

    SheetResult<QStringList> sheetNames() override
    {
        // A closed document makes sheetsOf throw, which guarded turns into a refusal naming the
        // workbook.
        return guarded(what(), [&]() -> SheetResult<QStringList> {
            QStringList names;
            for (const OUString& n : sheetsOf(document_)->getElementNames())
                names << toQ(n);
            return names;
        });
    }

    SheetResult<std::shared_ptr<Sheet>> sheet(const QString& name) override
    {
        return guarded(what(), [&]() -> SheetResult<std::shared_ptr<Sheet>> {
            // Existence is checked only here; the UnoSheet looks the sheet up again on each call.
            if (!sheetsOf(document_)->hasByName(toOu(name)))
                return Refusal{QStringLiteral("There is no sheet \"%1\" in \"%2\"").arg(name, name_)};
            return std::shared_ptr<Sheet>(std::make_shared<UnoSheet>(document_, name_, name));
        });
    }

    SheetResult<std::shared_ptr<Sheet>> addSheet(const QString& name) override
    {
        return guarded(what(), [&]() -> SheetResult<std::shared_ptr<Sheet>> {
            const Reference<css::sheet::XSpreadsheets> sheets = sheetsOf(document_);
            // An empty name or one already in use is refused before Calc is asked to insert.
            if (name.isEmpty() || sheets->hasByName(toOu(name)))
                return Refusal{QStringLiteral("The sheet name \"%1\" cannot be used in \"%2\"").arg(name, name_)};
            // Inserted at the position equal to the sheet count, after the last sheet: with 3
            // sheets, at index 3.
            sheets->insertNewByName(toOu(name), static_cast<sal_Int16>(sheets->getElementNames().getLength()));
            return std::shared_ptr<Sheet>(std::make_shared<UnoSheet>(document_, name_, name));
        });
    }

    SheetStatus setCloseGuard(CloseGuard guard) override
    {
        return guarded(what(), [&]() -> SheetStatus {
            // The result is discarded; the call is made only so that a closed document throws.
            sheetsOf(document_);  // a closed document refuses here
            // The relay is shared by every handle of the document, so this guard replaces any
            // guard set through another handle.
            closeRelay_->setGuard(std::move(guard));
            return done();
        });
    }

private:
    QString what() const { return QStringLiteral("The workbook \"%1\"").arg(name_); }

    Reference<css::sheet::XSpreadsheetDocument> document_;
    QString name_;
    rtl::Reference<CloseRelay> closeRelay_;
};

// The connected Calc: it lists, opens and creates documents and hands out workbooks whose close
// relays it registers and keeps.
class UnoSpreadsheet final : public SpreadsheetApp {
public:
    UnoSpreadsheet(QString label, const Reference<css::uno::XComponentContext>& context,
                   const Reference<css::frame::XDesktop2>& desktop, bool hiddenDocuments)
        : label_(std::move(label))
        , context_(context)
        , desktop_(desktop)
        , hiddenDocuments_(hiddenDocuments)
    {
    }

    ~UnoSpreadsheet() override
    {
        // Detaches the one close listener per document so Calc stops calling into relays of a
        // released app; errors are ignored.
        for (const auto& [document, relay] : closeRelays_) {
            try {
                const Reference<css::util::XCloseBroadcaster> b(document, UNO_QUERY);
                if (b.is())
                    b->removeCloseListener(relay.get());
            } catch (const css::uno::Exception&) {
                // Calc is gone, and the listener with it.
            }
        }
    }

    QString label() const override { return label_; }

    SheetResult<std::vector<std::shared_ptr<Workbook>>> workbooks() override
    {
        return guarded(label_, [&]() -> SheetResult<std::vector<std::shared_ptr<Workbook>>> {
            std::vector<std::shared_ptr<Workbook>> books;
            // Every component of the desktop is enumerated; only those that are spreadsheet
            // documents become workbooks.
            const Reference<css::container::XEnumeration> all = desktop_->getComponents()->createEnumeration();
            while (all->hasMoreElements()) {
                const Reference<css::sheet::XSpreadsheetDocument> document(all->nextElement(), UNO_QUERY);
                if (document.is())
                    books.push_back(handle(document));
            }
            return books;
        });
    }

    SheetResult<std::shared_ptr<Workbook>> addWorkbook() override
    {
        return guarded(label_, [&]() -> SheetResult<std::shared_ptr<Workbook>> {
            // private:factory/scalc creates a new, empty Calc document.
            return handle(load(OUString("private:factory/scalc")));
        });
    }

    SheetResult<std::shared_ptr<Workbook>> openWorkbook(const QString& path) override
    {
        const QFileInfo file(path);
        // A path ending in a separator has no file name and is refused before Calc is contacted.
        if (file.fileName().isEmpty())
            return Refusal{QStringLiteral("\"%1\" is not a file name").arg(path)};
        // Built from the absolute path and fully encoded; the same URL is matched against open
        // documents and handed to Calc to load or store.
        const OUString url = toOu(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded));
        const QString what = QStringLiteral("Opening \"%1\" in %2").arg(path, label_);
        return guarded(what, [&]() -> SheetResult<std::shared_ptr<Workbook>> {
            const Reference<css::container::XEnumeration> all = desktop_->getComponents()->createEnumeration();
            while (all->hasMoreElements()) {
                const Reference<css::frame::XModel> model(all->nextElement(), UNO_QUERY);
                const Reference<css::sheet::XSpreadsheetDocument> document(model, UNO_QUERY);
                // An already open document is reused rather than loaded a second time.
                if (document.is() && model->getURL() == url)
                    return handle(document);
            }
            // A missing file is created instead: a new document is stored under the path in the
            // format its suffix picks.
            if (file.exists())
                return handle(load(url));
            const Reference<css::sheet::XSpreadsheetDocument> created = load(OUString("private:factory/scalc"));
            Sequence<css::beans::PropertyValue> how(1);
            how.getArray()[0].Name = OUString("FilterName");
            how.getArray()[0].Value <<= filterFor(path);
            // storeAsURL writes the new file and binds the document to it, so later saves of this
            // document go there.
            Reference<css::frame::XStorable>(created, UNO_QUERY_THROW)->storeAsURL(url, how);
            return handle(created);
        });
    }

    SheetResult<bool> savesAutomatically() override
    {
        return guarded(label_, [&]() -> SheetResult<bool> {
            // Reads the AutoSave node of the Recovery settings through a read-only
            // ConfigurationAccess of the remote context.
            const Reference<css::lang::XMultiServiceFactory> settings =
                css::configuration::theDefaultProvider::get(context_);
            const css::beans::NamedValue node(OUString("nodepath"),
                                              Any(OUString("/org.openoffice.Office.Recovery/AutoSave")));
            Sequence<Any> arguments(1);
            arguments.getArray()[0] <<= node;
            const Reference<css::container::XNameAccess> autoSave(
                settings->createInstanceWithArguments(OUString("com.sun.star.configuration.ConfigurationAccess"),
                                                      arguments),
                UNO_QUERY_THROW);
            bool timed = false, documentsToo = false;
            autoSave->getByName(OUString("Enabled")) >>= timed;
            // Recovery data alone is harmless; saving the documents themselves is not.
            if (autoSave->hasByName(OUString("UserAutoSave")))
                autoSave->getByName(OUString("UserAutoSave")) >>= documentsToo;
            // True only when both are set; a missing UserAutoSave counts as off.
            return timed && documentsToo;
        });
    }

private:
    Reference<css::sheet::XSpreadsheetDocument> load(const OUString& url)
    {
        // Documents are loaded through the desktop into a new frame, as the _blank target asks.
        const Reference<css::frame::XComponentLoader> loader(desktop_, UNO_QUERY_THROW);
        Sequence<css::beans::PropertyValue> how;
        if (hiddenDocuments_) {
            // A headless Calc aborts when it is asked to show a document.
            how.realloc(1);
            how.getArray()[0].Name = OUString("Hidden");
            how.getArray()[0].Value <<= true;
        }
        const Reference<css::sheet::XSpreadsheetDocument> document(
            loader->loadComponentFromURL(url, OUString("_blank"), 0, how), UNO_QUERY);
        // Calc answers with nothing when it would have asked a question, as
        // for a file another Calc holds locked.
        if (!document.is())
            throw css::uno::RuntimeException(OUString("Calc did not open it: is it open or locked in another Calc?"));
        return document;
    }

    // A handle for the document, with the one close listener the app keeps per document.
    std::shared_ptr<Workbook> handle(const Reference<css::sheet::XSpreadsheetDocument>& document)
    {
        // The handle's name is the title at this call, and it is also given to a newly made relay
        // for the guard.
        const QString name = titleOf(document);
        // Keyed by the XInterface reference, the identity of a UNO object, so different interface
        // references to one document find the same relay.
        const Reference<css::uno::XInterface> key(document, UNO_QUERY);
        auto relay = closeRelays_.find(key);
        if (relay == closeRelays_.end()) {
            rtl::Reference<CloseRelay> added(new CloseRelay(name));
            // Registered once per document; later handles reuse the relay, whose name stays the
            // title from that first time.
            Reference<css::util::XCloseBroadcaster>(document, UNO_QUERY_THROW)->addCloseListener(added.get());
            relay = closeRelays_.emplace(key, added).first;
        }
        return std::make_shared<UnoWorkbook>(document, name, relay->second);
    }

    QString label_;
    Reference<css::uno::XComponentContext> context_;
    Reference<css::frame::XDesktop2> desktop_;
    // Read on each load; documents already open are not affected.
    bool hiddenDocuments_;
    // One close relay per document, removed from Calc in the destructor.
    std::map<Reference<css::uno::XInterface>, rtl::Reference<CloseRelay>> closeRelays_;
};

}  // namespace
}  // namespace uno

SheetResult<std::unique_ptr<SpreadsheetApp>> connectCalc(const QString& host, quint16 port, bool hiddenDocuments)
{
    using namespace uno;
    // The label names this Calc in every refusal, for example "Calc at localhost:2002".
    const QString label = QStringLiteral("Calc at %1:%2").arg(host).arg(port);
    const auto local = localContext();
    // Without the local runtime no bridge can be built, so its refusal is passed on unchanged.
    if (!local)
        return Refusal{local.refusal()};
    return guarded(label, [&]() -> SheetResult<std::unique_ptr<SpreadsheetApp>> {
        const Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local.value());
        // The urp bridge over the socket asks for the remote StarOffice.ComponentContext object.
        const QString url =
            QStringLiteral("uno:socket,host=%1,port=%2;urp;StarOffice.ComponentContext").arg(host).arg(port);
        Reference<css::uno::XComponentContext> remote;
        try {
            remote.set(resolver->resolve(toOu(url)), UNO_QUERY_THROW);
        } catch (const css::connection::NoConnectException&) {
            return Refusal{QStringLiteral("No Calc is listening at %1:%2").arg(host).arg(port)};
        }
        // The desktop is created in the remote context, so its documents belong to the Calc at
        // host:port.
        const Reference<css::frame::XDesktop2> desktop = css::frame::Desktop::create(remote);
        // The remote context is kept as the app's context, which savesAutomatically uses for the
        // settings.
        return std::unique_ptr<SpreadsheetApp>(
            std::make_unique<UnoSpreadsheet>(label, remote, desktop, hiddenDocuments));
    });
}

}  // namespace orb::sheet
