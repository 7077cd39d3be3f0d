// SPDX-License-Identifier: MIT
#pragma once

#include "automation/SheetRunner.h"
#include "excel/SheetWorker.h"

namespace orb {

// Runs each job on the spreadsheet worker, where Calc is called, and its
// continuation back on the thread that owns the worker.
class WorkerSheetRunner final : public SheetRunner {
public:
    explicit WorkerSheetRunner(sheet::SheetWorker::Port port)
        : port_(std::move(port))
    {
    }

    bool run(Job job) override
    {
        return port_.post([job = std::move(job), port = port_] {
            if (Continuation then = job())
                port.reply(std::move(then));
        });
    }

private:
    sheet::SheetWorker::Port port_;
};

}  // namespace orb
