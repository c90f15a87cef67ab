// SPDX-License-Identifier: MIT
// Fuzz target over the form stream reader, the text converter and the bitmap
// loader. Inputs starting with "TPF0" are streams; others are tried as text
// form and as a bitmap file. Only the library's read errors may come out.

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/TypInfo.h>

namespace {

enum TFuzzMode { fmOne, fmTwo, fmThree };
// The strings stand in the order of the enumerators, so a value added to one list needs its place
// in the other.
QUIDLET_ENUM_NAMES(TFuzzMode, "fmOne", "fmTwo", "fmThree")

class TFuzzItem : public TComponent {
  QUIDLET_OBJECT(TFuzzItem, TComponent)

public:
  explicit TFuzzItem(TComponent* AOwner) : TComponent(AOwner) {}
  // Takes the item out of its parent's FChildren, so the parent's GetChildren does not meet a
  // freed item.
  ~TFuzzItem() override { SetParentComponent(nullptr); }
  void SetParentComponent(TComponent* Value) override;
  bool HasParent() const override { return true; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override
  {
    // Children with another owner are passed over, so only those belonging to the given Root are
    // reported.
    for (TFuzzItem* C : FChildren)
      if (C->Owner() == Root) Proc(C);
  }
  TComponent* FParent = nullptr;
  std::vector<TFuzzItem*> FChildren;

  int FCount = 0;
  bool FActive = false;
  TFuzzMode FMode = fmOne;
  TFontStyles FStyles;
  TColor FColor = clWindow;
  String FCaption;
  TFont FFont;
  TBitmap FGlyph;
  TFuzzItem* FBuddy = nullptr;
  TNotifyEvent OnClick;
  TKeyPressEvent OnKeyPress;
  // The getter is const but hands out a mutable pointer to the member itself. SetFont goes through
  // Assign, so FFont stays the same object; Glyph works alike.
  TFont* Font() const { return const_cast<TFont*>(&FFont); }
  void SetFont(const TFont* V) { FFont.Assign(V); }
  TBitmap* Glyph() const { return const_cast<TBitmap*>(&FGlyph); }
  void SetGlyph(const TBitmap* V) { FGlyph.Assign(V); }
};

void TFuzzItem::SetParentComponent(TComponent* Value)
{
  // A TFuzzRoot parent fails this cast and keeps no list; it finds its items by their FParent.
  // Erasing before adding means that setting the same parent twice leaves one entry, moved to the
  // end.
  if (auto* P = dynamic_cast<TFuzzItem*>(FParent)) std::erase(P->FChildren, this);
  FParent = Value;
  if (auto* P = dynamic_cast<TFuzzItem*>(Value)) P->FChildren.push_back(this);
}

class TFuzzRoot : public TComponent {
  QUIDLET_OBJECT(TFuzzRoot, TComponent)

public:
  using TComponent::TComponent;
  // The items go while the root is still a whole TFuzzRoot; in the base destructor its own members
  // and overrides would be gone.
  ~TFuzzRoot() override { DestroyComponents(); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override
  {
    for (int I = 0; I < ComponentCount(); ++I)
      if (auto* C = dynamic_cast<TFuzzItem*>(Components(I)))
        if (C->FParent == this && C->Owner() == Root) Proc(C);
  }
  // The empty handlers give the two event types, OnClick and OnKeyPress, methods of matching
  // signature to name.
  void Click(TObject*) {}
  void KeyPress(TObject*, Char&) {}
  TFuzzItem* Item1 = nullptr;
  String FCaption;
};

} // namespace

QUIDLET_PUBLISHED(TFuzzItem, B)
{
  // Each Default given here equals its field's initialiser, so an untouched item holds the
  // declared defaults. Keep the two in step.
  B.Integer("Count", &TFuzzItem::FCount, &TFuzzItem::FCount).Default(0);
  B.Boolean("Active", &TFuzzItem::FActive, &TFuzzItem::FActive);
  B.Enum("Mode", &TFuzzItem::FMode, &TFuzzItem::FMode).Default(fmOne);
  B.Set("Styles", &TFuzzItem::FStyles, &TFuzzItem::FStyles);
  B.Color("Color", &TFuzzItem::FColor, &TFuzzItem::FColor).Default(clWindow);
  B.String("Caption", &TFuzzItem::FCaption, &TFuzzItem::FCaption);
  B.Class("Font", &TFuzzItem::Font, &TFuzzItem::SetFont);
  B.Class("Glyph", &TFuzzItem::Glyph, &TFuzzItem::SetGlyph);
  B.Class("Buddy", &TFuzzItem::FBuddy, &TFuzzItem::FBuddy);
  B.Event("OnClick", &TFuzzItem::OnClick);
  B.Event("OnKeyPress", &TFuzzItem::OnKeyPress);
}

QUIDLET_PUBLISHED(TFuzzRoot, B)
{
  B.String("Caption", &TFuzzRoot::FCaption, &TFuzzRoot::FCaption);
  B.Field("Item1", &TFuzzRoot::Item1);
  B.Method("Click", &TFuzzRoot::Click);
  B.Method("KeyPress", &TFuzzRoot::KeyPress);
}

namespace {

[[noreturn]] void Unexpected(const char* What)
{
  std::fprintf(stderr, "unexpected failure: %s\n", What);
  std::abort();
}

// A refused stream must leave the root empty. An accepted one is written, read into a second root
// and written again. The two written streams are compared, not the input, which may be laid out
// differently from what the writer produces.
void ReadStream(const std::vector<uint8_t>& Bytes)
{
  TFuzzRoot Root(nullptr);
  try {
    ReadComponentFromStream(&Root, Bytes);
  } catch (const EReadError&) {
    if (Root.ComponentCount() != 0 || Root.Item1) Unexpected("a failed read left components behind");
    return;
  }
  // What was read writes and reads back.
  std::vector<uint8_t> Again = WriteComponentToStream(&Root);
  TFuzzRoot Copy(nullptr);
  ReadComponentFromStream(&Copy, Again);
  if (WriteComponentToStream(&Copy) != Again) Unexpected("a written stream does not read back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static int Argc = 1;
  static char Arg0[] = "formstream_fuzz";
  static char* Argv[] = {Arg0, nullptr};
  // Built on the first call and kept for the later ones. QGuiApplication holds on to argc and
  // argv, hence the statics above.
  static QGuiApplication* App = [] {
    // Must precede the constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(Argc, Argv);
  }();
  (void)App;

  std::vector<uint8_t> Bytes(Data, Data + Size);
  try {
    if (IsBinaryFormStream(Bytes)) {
      ReadStream(Bytes);
      String Text;
      try {
        // ReadStream also returns normally for a stream it refused, so the converter sees those
        // too and may refuse them itself.
        Text = ObjectBinaryToText(Bytes);
      } catch (const EReadError&) {
        return 0;
      }
      // Text the converter wrote parses again, to a stream that prints the same.
      if (ObjectBinaryToText(ObjectTextToBinary(Text)) != Text) Unexpected("text form does not round-trip");
    } else {
      try {
        // A read error does not end the run: the same bytes still go to the bitmap loader below.
        ReadStream(ObjectTextToBinary(String(Bytes.begin(), Bytes.end())));
      } catch (const EReadError&) {
      }
      TBitmap Bitmap;
      try {
        Bitmap.LoadFromBytes(Bytes);
        // Here the comparison is with the input itself, byte for byte.
        if (Bitmap.SaveToBytes() != Bytes) Unexpected("a loaded bitmap does not save unchanged");
      } catch (const EInvalidGraphic&) {
      }
    }
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s: %s\n", E.ClassName(), E.Message().c_str());
    Unexpected("an exception other than a read error");
  }
  return 0;
}
