#pragma once

#include <QString>
#include <ostream>

// Readable texts in failure messages (GoogleTest finds it beside QString).
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
