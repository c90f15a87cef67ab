// SPDX-License-Identifier: MIT
#pragma once
// Private: the library's strings are UTF-8, Qt's UTF-16; every crossing
// between them goes through these two.

#include <QByteArray>
#include <QString>

#include <quidlet/rtl/SysUtils.h>

namespace quidlet {

inline QString toQString(const String& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

inline String toUtf8String(const QString& text)
{
  const QByteArray utf8 = text.toUtf8();
  return String(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

} // namespace quidlet
