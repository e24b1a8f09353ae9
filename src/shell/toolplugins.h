#pragma once

#include <QList>
#include <QString>

namespace fx {

// A tool of the Tools menu: a library registered under the Tools settings key.
struct ToolPlugin
{
    QString name; // the sub-key name, shown as the menu caption
    QString path; // its "DLL" value
};

// The tools registered in the settings, in the order the store lists them.
QList<ToolPlugin> ReadToolPlugins();

// The exported procedure every tool library provides (no arguments, no result).
inline constexpr const char *kToolEntryPoint = "QUORVV4";

// Why a tool library may not be loaded, or an empty text when it may: the path must be
// absolute, name a regular file, and the file and its folder must belong to this user (or to
// root) and be writable by nobody else.
QString CheckToolLibrary(const ToolPlugin &tool);

// Loads the library, calls its entry point and unloads it. Returns the message that says why
// nothing ran, or an empty text when the tool ran.
QString RunToolPlugin(const ToolPlugin &tool);

} // namespace fx
