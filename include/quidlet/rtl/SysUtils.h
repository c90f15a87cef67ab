// SPDX-License-Identifier: MIT
#pragma once
// The run-time library's exceptions. Each carries the message the user sees;
// ClassName() gives the class's own name, as the class library reports it.

#include <quidlet/Export.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quidlet {

using String = std::string;

class QUIDLET_EXPORT Exception : public std::exception {
public:
  explicit Exception(String Msg) : FMessage(std::move(Msg)) {}
  const String& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

private:
  String FMessage;
};

// Base may be qualified (quidlet::Exception): its constructors are inherited
// through an alias, as "using quidlet::Exception::quidlet::Exception" is no name.
#define QUIDLET_DECLARE_EXCEPTION(Name, Base)                                  \
  class QUIDLET_EXPORT Name : public Base {                                    \
    using QuidletBase = Base;                                                  \
                                                                               \
  public:                                                                      \
    using QuidletBase::QuidletBase;                                            \
    const char* ClassName() const noexcept override { return #Name; }          \
  }

QUIDLET_DECLARE_EXCEPTION(EConvertError, Exception);
QUIDLET_DECLARE_EXCEPTION(EMathError, Exception);
QUIDLET_DECLARE_EXCEPTION(EOverflow, EMathError);
QUIDLET_DECLARE_EXCEPTION(EInvalidOp, EMathError);
QUIDLET_DECLARE_EXCEPTION(EZeroDivide, EMathError);
QUIDLET_DECLARE_EXCEPTION(EFilerError, Exception);
QUIDLET_DECLARE_EXCEPTION(EReadError, EFilerError);
QUIDLET_DECLARE_EXCEPTION(EWriteError, EFilerError);
QUIDLET_DECLARE_EXCEPTION(EInvalidOperation, Exception);

// Format with %s placeholders only, as the library's messages use them.
QUIDLET_EXPORT String FormatMessage(const char* Pattern, std::initializer_list<String> Args);

// Identifiers compare and fold in ASCII only, whatever the C locale, so a
// name in a stored description means the same thing on every machine.
inline char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }
inline char AsciiUpper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }
QUIDLET_EXPORT bool SameTextOfLength(const char* A, const char* B, std::size_t Length);
// Names are mostly told apart by their lengths, so that test is inlined
// wherever names are looked up; a size-optimised build would not inline it.
// Views, so that a table's C-string names are compared without a copy.
[[gnu::always_inline]] inline bool SameText(std::string_view A, std::string_view B)
{
  return A.size() == B.size() && SameTextOfLength(A.data(), B.data(), A.size());
}

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
