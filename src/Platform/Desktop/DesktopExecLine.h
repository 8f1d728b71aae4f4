#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The command lines a desktop entry's Exec value stands for, split by its own quoting rules so that
// nothing is ever handed to a shell.
namespace DesktopExecLine {

// Each command is the program followed by its arguments. A line that takes one file (%f, %u), or names
// no file at all while files are given, runs once per file; a line with %F or %U runs once with every
// file. %i, %c, %k and the retired codes are dropped, "%%" is a percent sign, and codes inside quotes
// are plain text. None when the line is empty, leaves a quote open, or has no program written out (a
// field code in the program's place).
std::optional<QList<QStringList>> commandsForFiles(const QString& exec, const QList<QUrl>& files);

} // namespace DesktopExecLine
