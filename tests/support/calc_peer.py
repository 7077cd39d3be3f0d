#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A second program at Calc's keyboard, for the tests: connects to the Calc on
# the port given as argument and reads commands from stdin, one a line, fields
# separated by tabs. Every command gets one line back: "ok" and a result, or
# "error" and what went wrong. Run it with /usr/bin/python3 (import uno).
import sys

import uno

port = sys.argv[1]
desktop = None


def connect():
    global desktop
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve(f"uno:socket,host=127.0.0.1,port={port};urp;StarOffice.ComponentContext")
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)


def documents():
    found = []
    components = desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        c = components.nextElement()
        if c.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            found.append(c)
    return found


def document(title):
    for d in documents():
        if d.Title == title:
            return d
    raise KeyError(f"no workbook {title}")


def cell(title, sheet, address):
    return document(title).Sheets.getByName(sheet).getCellRangeByName(address)


def run(fields):
    command = fields[0]
    if desktop is None:
        connect()
    if command == "ping":
        return str(len(documents()))
    if command == "books":
        return "\t".join(d.Title for d in documents())
    if command == "new":  # an empty workbook, hidden as a headless Calc needs; its title
        hidden = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
        hidden.Name = "Hidden"
        hidden.Value = True
        return desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,)).Title
    if command == "sheets":
        return "\t".join(document(fields[1]).Sheets.ElementNames)
    if command == "type":  # as a person typing: numbers, texts and formulas alike
        cell(fields[1], fields[2], fields[3]).setFormula(fields[4])
        return ""
    if command == "read":  # a range, rows by newline-free "|", cells by ";"
        rows = cell(fields[1], fields[2], fields[3]).getDataArray()
        return "|".join(";".join(str(v) for v in row) for row in rows)
    if command == "colour":
        return str(cell(fields[1], fields[2], fields[3]).CharColor)
    if command == "close":
        try:
            document(fields[1]).close(True)
            return "closed"
        except Exception as e:
            if type(e).__name__.endswith("CloseVetoException"):
                return "vetoed"
            raise
    if command == "rename":
        document(fields[1]).Sheets.getByName(fields[2]).Name = fields[3]
        return ""
    if command == "terminate":
        try:
            desktop.terminate()
        except Exception:
            pass  # the connection goes with Calc
        return ""
    raise ValueError(f"unknown command {command}")


for line in sys.stdin:
    fields = line.rstrip("\n").split("\t")
    try:
        result = run(fields)
        print("ok\t" + result, flush=True)
    except Exception as e:
        if type(e).__name__.endswith(("DisposedException", "RuntimeException")):
            desktop = None
        print(f"error\t{type(e).__name__}: {e}".replace("\n", " "), flush=True)
