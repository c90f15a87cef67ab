// SPDX-License-Identifier: MIT
#pragma once
// Forms (top-level windows), the application object with its message loop
// and error reporting, and the screen.

#include <quidlet/Export.h>
#include <functional>
#include <utility>
#include <vector>

#include <quidlet/classlib/Controls.h>

#include <quidlet/classlib/WinNamesBegin.h>
namespace quidlet {

class TWSForm;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
QUIDLET_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                   "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

QUIDLET_DECLARE_EXCEPTION(EResNotFound, Exception);

class QUIDLET_EXPORT TForm : public TWinControl {
  QUIDLET_OBJECT(TForm, TWinControl)

public:
  // An empty, hidden form (the classic CreateNew). A stored description is
  // loaded separately (TApplication::CreateForm).
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // bsNone: a frameless window; bsDialog: a fixed-size dialog frame.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  // The windowed control a borderless form drops down from (nil: none).
  // Where the window system places popups itself, the form becomes a popup
  // of that control's window, held against the control's bottom edge.
  TWinControl* PopupAnchor() const { return FPopupAnchor; }
  void SetPopupAnchor(TWinControl* Value);

  // Shows the form and makes it the active window, with the keyboard.
  void SetVisible(bool Value) override;
  void Show();
  void Hide();
  // Sends WM_CLOSE's default handling: CloseQuery, OnClose, then hide (or,
  // for the main form, end the application; caFree releases the form).
  void Close();
  virtual bool CloseQuery();
  // Destroys the form after the current message has been handled. Once:
  // later calls, and calls while the form is being destroyed, do nothing.
  void Release();

  bool Active() const;
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void SetFocus() override;
  bool CanFocus() const override;

  // The canvas Paint draws on: bound to the window while Paint runs. Its
  // brush colour follows the form's Color.
  TCanvas* Canvas();
  // The peer's paint: Paint with Canvas() bound to Surface.
  void PaintOn(TWSCanvas& Surface);
  // The window became active: the control that had the focus (or the first
  // in tab order) takes it again.
  void FocusFirstControl();
  // The peer as a form's window; nullptr while there is none.
  TWSForm* WSForm() const { return Peer() ? Peer()->AsForm() : nullptr; }

  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Its controls, then (when it is the root being written) the components
  // it owns that have no parent, such as popup menus.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

protected:
  // Raises OnPaint; the window's background is already filled with Color.
  virtual void Paint();
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);

  // Default close handling of a form (see Close).
  virtual void WMClose(TMessage& Message);
  virtual void CMRelease(TMessage& Message);
  virtual void CMActivate(TMessage& Message);
  virtual void CMDeactivate(TMessage& Message);
  void CMColorChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;

  void Dispatch(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  TPeerPtr CreatePeer(const TCreateParams& Params) override;
  void ReplayFields() override;

private:
  friend class TWinControl;
  friend class TApplication;
  // Focus moved to Control inside this form: CM_EXIT / CM_ENTER.
  void SetFocusedControl(TWinControl* Control);
  void PlaceOnScreen();
  void SyncCanvasBrush();

  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  int FPixelsPerInch = 96;
  int FTextHeight = 0;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TWinControl* FPopupAnchor = nullptr;
  TCanvas* FCanvas = nullptr;
  bool FReleasing = false;
  bool FPlaced = false;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class QUIDLET_EXPORT TApplication : public TComponent {
  QUIDLET_OBJECT(TApplication, TComponent)

public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Starts the widget set's toolkit (uses its application object if one exists).
  void Initialize();
  void Initialize(int argc, char** argv);
  bool Initialized() const { return FInitialized; }

  // Creates a form owned by the application, stores it in Reference, then
  // loads the stored description registered under its class name in
  // capitals ("TFORM1"; a plain TForm stays empty). The first form created
  // this way becomes the main form.
  template <typename T>
  void CreateForm(T*& Reference)
  {
    T* Instance = new T(this);
    Reference = Instance;
    try {
      FormCreated(Instance); // frees the form when its description fails to load
    } catch (...) {
      Reference = nullptr;
      throw;
    }
  }

  // Shows the main form and handles messages until it closes (or Terminate).
  void Run();
  // Handles the messages that are waiting, then returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  TForm* MainForm() const { return FMainForm; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }

  // Reports the exception being handled (call from a catch block): OnException
  // if assigned, else ShowException.
  void HandleException(TObject* Sender);
  // The message in an error box, with a closing full stop added unless it ends in one.
  void ShowException(const std::exception& E);
  static String ExceptionText(const std::exception& E);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Frees every form the application owns (at the program's end).
  void DestroyForms();

  TExceptionEvent OnException;
  // Told of every exception HandleException reports, before OnException or
  // the error box (widgets of a host program relay their own errors as Qt
  // signals). The number returned removes the observer.
  int AddExceptionObserver(TExceptionEvent Observer);
  void RemoveExceptionObserver(int Id);
  // In place of the error box (tests): receives the text the box would show.
  std::function<void(const String& Text)> OnShowException;

private:
  void FormCreated(TForm* Form);
  void LoadFormDescription(TForm* Form);
  void NotifyExceptionObservers(TObject* Sender, const std::exception& E);

  bool FInitialized = false;
  bool FTerminated = false;
  bool FRunning = false;
  TForm* FMainForm = nullptr;
  String FTitle;
  int FArgc = 1;
  std::vector<char*> FArgv;
  bool FOwnsToolkit = false;
  std::vector<std::pair<int, TExceptionEvent>> FExceptionObservers;
  int FNextObserverId = 0;
};

extern QUIDLET_EXPORT TApplication* Application;

class QUIDLET_EXPORT TScreen : public TComponent {
  QUIDLET_OBJECT(TScreen, TComponent)

public:
  explicit TScreen(TComponent* AOwner);

  // Size of the primary screen in pixels (see Platform.h for test overrides).
  int Width() const;
  int Height() const;
  TForm* ActiveForm() const;
  TWinControl* ActiveControl() const;
  int FormCount() const;
  TForm* Forms(int Index) const;
};

extern QUIDLET_EXPORT TScreen* Screen;

} // namespace quidlet
#include <quidlet/classlib/WinNamesEnd.h>

#include <quidlet/rtl/ShortNames.h>
