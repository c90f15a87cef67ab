// SPDX-License-Identifier: MIT
// The application object (message loop, form creation, error reporting) and
// the screen object.

#include <cstdio>
#include <cstring>

#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Platform.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

std::vector<TForm*>& AllForms(); // Forms.cpp

TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

namespace {
// When the message loop ends: the forms first (their windows need the
// toolkit), then the toolkit.
void DoneApplication()
{
  if (Application) Application->DestroyForms();
  WidgetSet().Finish();
}
} // namespace

QUIDLET_PUBLISHED(TApplication, B) {}
QUIDLET_PUBLISHED(TScreen, B) {}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
  static char name[] = "quidlet";
  static char* argv[] = {name, nullptr};
  Initialize(1, argv);
}

void TApplication::Initialize(int argc, char** argv)
{
  if (FInitialized) return;
  TWidgetSet& WS = WidgetSet();
  if (!WS.Started()) {
    // The toolkit keeps references to both: they live as long as the application.
    FArgc = argc;
    FArgv.assign(argv, argv + argc);
    FArgv.push_back(nullptr);
    WS.Start(FArgc, FArgv.data());
    FOwnsToolkit = true;
    // No clean-up at exit: by then the toolkit's own global state may
    // already be gone and destroying a window crashes. Run frees the forms
    // and the toolkit when its loop ends; a program that never runs the loop
    // leaves them to the operating system.
  }
  WS.Attach();
  NewStyleControls = true;
  FInitialized = true;
}

void TApplication::FormCreated(TForm* Form)
{
  try {
    LoadFormDescription(Form);
  } catch (...) {
    delete Form;
    throw;
  }
  if (!FMainForm) FMainForm = Form;
  if (Form->OnCreate) Form->OnCreate(Form);
}

void TApplication::LoadFormDescription(TForm* Form)
{
  if (Form->ClassName() == "TForm") return; // a plain form has no description
  if (!ReadFormResource(Form))
    throw EResNotFound(FormatMessage("Resource %s not found", {Form->ClassName()}));
}

void TApplication::Run()
{
  if (!FInitialized) Initialize();
  FRunning = true;
  if (FMainForm && !FTerminated) FMainForm->Show();
  while (!FTerminated) WidgetSet().RunLoop();
  FRunning = false;
  // A program whose toolkit application we made ends with the loop: free
  // the forms and the toolkit now, while all of it is still there (not at exit).
  if (FOwnsToolkit) DoneApplication();
}

void TApplication::ProcessMessages() { WidgetSet().ProcessMessages(); }

void TApplication::Terminate()
{
  FTerminated = true;
  if (HasWidgetSet()) WidgetSet().QuitLoop();
}

String TApplication::ExceptionText(const std::exception& E)
{
  String text = E.what();
  if (auto* e = dynamic_cast<const Exception*>(&E)) text = e->Message();
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

void TApplication::ShowException(const std::exception& E)
{
  const String text = ExceptionText(E);
  if (OnShowException) {
    OnShowException(text);
    return;
  }
  if (!HasWidgetSet()) {
    // Nowhere else to show it. Not through <iostream>: its start-up code
    // alone keeps about 300 KiB of the C++ library's code in memory.
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  const String title = FTitle.empty() ? String("Error") : FTitle;
  // Over the main window: the active window may be a popup that closes when
  // the box takes the activation, and must not take the box down with it.
  WidgetSet().ShowErrorBox(title, text, FMainForm);
}

int TApplication::AddExceptionObserver(TExceptionEvent Observer)
{
  FExceptionObservers.emplace_back(++FNextObserverId, std::move(Observer));
  return FNextObserverId;
}

void TApplication::RemoveExceptionObserver(int Id)
{
  std::erase_if(FExceptionObservers, [Id](const auto& o) { return o.first == Id; });
}

void TApplication::NotifyExceptionObservers(TObject* Sender, const std::exception& E)
{
  // A copy: an observer may remove itself (its widget closing) while told.
  const auto observers = FExceptionObservers;
  for (const auto& o : observers) {
    try {
      o.second(Sender, E);
    } catch (...) {
      // An observer's failure must not hide the error it was told of.
    }
  }
}

void TApplication::HandleException(TObject* Sender)
{
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    NotifyExceptionObservers(Sender, e);
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  } catch (...) {
    Exception unknown("An unknown error occurred");
    NotifyExceptionObservers(Sender, unknown);
    if (OnException)
      OnException(Sender, unknown);
    else
      ShowException(unknown);
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::DestroyForms()
{
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  FMainForm = nullptr;
  if (HasWidgetSet()) WidgetSet().FlushDeferred();
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int TScreen::Width() const { return PrimaryScreenWidth(); }
int TScreen::Height() const { return PrimaryScreenHeight(); }

TForm* TScreen::ActiveForm() const
{
  for (TForm* form : AllForms())
    if (form->Active()) return form;
  return nullptr;
}

TWinControl* TScreen::ActiveControl() const
{
  TForm* form = ActiveForm();
  return form ? form->ActiveControl() : nullptr;
}

int TScreen::FormCount() const { return static_cast<int>(AllForms().size()); }

TForm* TScreen::Forms(int Index) const
{
  if (Index < 0 || Index >= FormCount()) throw EInvalidOperation("Form index out of bounds");
  return AllForms()[static_cast<size_t>(Index)];
}

} // namespace quidlet
