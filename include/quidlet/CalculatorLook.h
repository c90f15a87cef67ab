// SPDX-License-Identifier: MIT
#pragma once
// The popup's appearance settings and the captions of the four extra keypad
// buttons: plain data that each control owns and the form stream fills; and
// the type of the event those buttons raise.

#include <quidlet/Export.h>
#include <functional>
#include <memory>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/rtl/Extended.h>

namespace quidlet {

class QUIDLET_EXPORT TCalculatorLook : public TPersistent {
  QUIDLET_OBJECT(TCalculatorLook, TPersistent)

public:
  TCalculatorLook();
  ~TCalculatorLook() override;

  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value) { FButtonWidth = Value; }
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value) { FButtonHeight = Value; }
  TColor ButtonColor() const { return FButtonColor; }
  void SetButtonColor(TColor Value) { FButtonColor = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value) { FFlat = Value; }
  // A row of memory keys (MC MR MS M+ M-) above the others.
  bool MemoryKeys() const { return FMemoryKeys; }
  void SetMemoryKeys(bool Value) { FMemoryKeys = Value; }
  // The owned objects themselves; the setters copy into them.
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value);
  TBitmap* ButtonBkg() const { return FButtonBkg.get(); }
  void SetButtonBkg(const TBitmap* Value);

  // Copies every setting of another look (font and picture deeply); any
  // other source, or nil, fails with EConvertError and changes nothing.
  void Assign(const TPersistent* Source) override;

private:
  std::unique_ptr<TBitmap> FButtonBkg;
  int FButtonWidth = 0;
  int FButtonHeight = 0;
  TColor FButtonColor = 0;
  TColor FColor = 0;
  std::unique_ptr<TFont> FFont; // freed before the bitmap: members go in reverse order
  bool FFlat = false;
  bool FMemoryKeys = false;
};

// The control's OnExtraButtonClick: Sender is the keypad key, idx the extra
// button (1..4), value the number shown, which the handler may replace.
using TExtraButtonClickEvent = std::function<void(TObject* Sender, int idx, Extended& value)>;

class QUIDLET_EXPORT TExtraButtons : public TPersistent {
  QUIDLET_OBJECT(TExtraButtons, TPersistent)

public:
  const String& Extra1() const { return FExtra1; }
  void SetExtra1(const String& Value) { FExtra1 = Value; }
  const String& Extra2() const { return FExtra2; }
  void SetExtra2(const String& Value) { FExtra2 = Value; }
  const String& Extra3() const { return FExtra3; }
  void SetExtra3(const String& Value) { FExtra3 = Value; }
  const String& Extra4() const { return FExtra4; }
  void SetExtra4(const String& Value) { FExtra4 = Value; }
  // Caption of extra button Index (1..4); "" outside that range.
  const String& Extra(int Index) const;

  // Copies the four captions of another TExtraButtons; any other source, or
  // nil, fails with EConvertError and changes nothing.
  void Assign(const TPersistent* Source) override;

private:
  String FExtra1;
  String FExtra4;
  String FExtra2;
  String FExtra3;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
