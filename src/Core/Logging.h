#pragma once

#include <QLoggingCategory>

// One logging category per area. Lines keep the "file:line, function -> message" shape where a
// source location is known (see AppLogger and the error-reporting wrapper).
// Every category is named quorvane.<area>, so QT_LOGGING_RULES="quorvane.*.debug=true" shows them all.
// What an area logs by default is what a user or a bug report needs: errors, what the program could not do, where
// its data lives. Lines that only follow events as they happen (what a list shows, where its rows are) go to
// lcTrace, which writes nothing below a warning unless QT_LOGGING_RULES="quorvane.trace=true" asks for it.
Q_DECLARE_LOGGING_CATEGORY(lcPersistence) // the database file and its assets
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
Q_DECLARE_LOGGING_CATEGORY(lcRuntime) // non-fatal errors reported by the error-reporting wrapper
Q_DECLARE_LOGGING_CATEGORY(lcSharedValues)
Q_DECLARE_LOGGING_CATEGORY(lcRichText)
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcPasteboard)
Q_DECLARE_LOGGING_CATEGORY(lcKeyboard)
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
Q_DECLARE_LOGGING_CATEGORY(lcRecognition)
Q_DECLARE_LOGGING_CATEGORY(lcInterface) // windows, lists, previews and pasting into other programs
Q_DECLARE_LOGGING_CATEGORY(lcTrace) // the steps of ordinary events, off by default
