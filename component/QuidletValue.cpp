// SPDX-License-Identifier: MIT
// The box's value settings: results rounded to a number of decimal places,
// and limits that refuse a result (or report an entry) outside them. With the
// defaults neither touches a value.

#include <quidlet/Quidlet.h>

#include <quidlet/NumberFormat.h>
#include <quidlet/rtl/NumberText.h>

namespace quidlet {

namespace {

constexpr int MaxDecimals = 18;

String LimitText(Extended Value)
{
  TDisplayFormat Format;
  Format.GroupSeparator = static_cast<char>(TCalculatorInput::GroupingChar());
  return FormatNumberText(FloatToStr(Value), Format, DecimalSeparator());
}

} // namespace

void TQuidlet::SetDecimals(int Value)
{
  if (Value < -1 || Value > MaxDecimals)
    throw EInvalidOperation(FormatMessage("Decimals must be between -1 and %s", {std::to_string(MaxDecimals)}));
  FDecimals = Value;
  UpdateShownText();
}

void TQuidlet::SetGroupSeparatorShown(bool Value)
{
  // The region's grouping character is taken as the text is formatted.
  FDisplayFormat.GroupSeparator = Value ? ',' : 0;
  UpdateShownText();
}

void TQuidlet::SetPrefix(const String& Value)
{
  FDisplayFormat.Prefix = Value;
  UpdateShownText();
}

void TQuidlet::SetSuffix(const String& Value)
{
  FDisplayFormat.Suffix = Value;
  UpdateShownText();
}

void TQuidlet::SetNegativeInParentheses(bool Value)
{
  FDisplayFormat.NegativeInParentheses = Value;
  UpdateShownText();
}

String TQuidlet::FormattedText() const
{
  TDisplayFormat Format = FDisplayFormat;
  Format.Decimals = FDecimals;
  if (Format.GroupSeparator) Format.GroupSeparator = static_cast<char>(GroupingChar());
  return FormatNumberText(Text(), Format, DecimalSeparator());
}

void TQuidlet::UpdateShownText()
{
  const bool Formatted = FDecimals >= 0 || GroupSeparatorShown() || !Prefix().empty() || !Suffix().empty() ||
                         NegativeInParentheses();
  SetShownText(Formatted ? FormattedText() : String());
}

void TQuidlet::SetMinValue(Extended Value)
{
  FMinValue = Value;
}

void TQuidlet::SetMaxValue(Extended Value)
{
  FMaxValue = Value;
}

Extended TQuidlet::Rounded(Extended Value) const
{
  // On the digits the display would show, so that 2.675 (stored a little
  // below) still rounds up.
  const std::optional<String> Text = RoundNumberText(FloatToStr(Value), FDecimals, DecimalSeparator());
  return Text ? StrToFloat(*Text) : Value;
}

void TQuidlet::CheckLimits(Extended Value) const
{
  if (HasLimits() && (Value < FMinValue || Value > FMaxValue))
    throw ERangeError(FormatMessage("Value must be between %s and %s", {LimitText(FMinValue), LimitText(FMaxValue)}));
}

Extended TQuidlet::AcceptResult(Extended Value)
{
  if (FDecimals >= 0) Value = Rounded(Value);
  CheckLimits(Value);
  return Value;
}

bool TQuidlet::AcceptsEntry(const String& Entry) const
{
  return FDecimals < 0 || FractionDigits(Entry, DecimalSeparator()) <= FDecimals;
}

bool TQuidlet::HasAcceptableInput() const
{
  Extended Value = 0;
  if (!TryStrToFloat(Text(), Value)) return false;
  return !HasLimits() || (Value >= FMinValue && Value <= FMaxValue);
}

void TQuidlet::CMExit(TMessage& Message)
{
  inherited::CMExit(Message);
  // Once per entry: the message box that reports it takes the focus again.
  if (!HasLimits() || FEntryReported || HasAcceptableInput()) return;
  Extended Value = 0;
  if (!TryStrToFloat(Text(), Value)) return;
  FEntryReported = true;
  CheckLimits(Value);
}

} // namespace quidlet
