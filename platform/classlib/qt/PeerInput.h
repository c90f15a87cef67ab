// SPDX-License-Identifier: MIT
#pragma once
// Private: Qt input as the library's messages. Every peer's event() hands
// its events to routePeerInput first; ControlPeer's mouse, key and focus
// handlers turn them into messages for the control.

#include <QtGlobal>
#include <QEvent>

#include <quidlet/classlib/Controls.h>

#include <cstdint>

class QKeyEvent;

namespace quidlet {

class ControlPeer;

// What a peer takes from Qt as the library's input.
enum PeerInput : unsigned {
  PeerMouse = 1,       // buttons, moves, entering and leaving
  PeerKeys = 2,        // key presses and releases
  PeerContextMenu = 4, // a right click's menu request
  PeerAllInput = PeerMouse | PeerKeys | PeerContextMenu,
};

// The one way Qt input enters the library: every peer's event() hands its
// events here first, and those of the kinds it takes become messages.
// Returns true when the event was used up.
bool routePeerInput(ControlPeer* peer, QEvent* e, unsigned kinds = PeerAllInput);

// The messages' key state (MK_*) and shift state from Qt's.
TShiftState shiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
uintptr_t keyStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Virtual-key code of a Qt key (0 when none), and the character it types (0 when none).
// The punctuation keys are those of a US keyboard layout, as the codes name them.
uint16_t virtualKeyFromQt(const QKeyEvent* e);
char16_t charFromQt(const QKeyEvent* e);
// A Qt key event for a virtual-key code (messages sent by code).
int qtKeyFromVirtualKey(uint16_t vk);

} // namespace quidlet
