#pragma once

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

namespace vorta {

// The saved state of one component during a detail screen's read-only edit.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    // "TSpeedButton", "TMenuItem" or "TDBGrid".
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    // A grid suite's view: its edit triggers before the lock.
    QAbstractItemView::EditTriggers EditTriggers;
    // Entry 0 only: the window's show handler.
    std::function<void(QObject* Sender)> OnShow;
    std::function<void(QObject* Sender)> OnEnter;
    std::function<void(QObject* Sender)> OnExit;
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
};

// Entry 0 holds the show handler, entries 1 to 512 one component each.
inline constexpr int kMaxSavedObjects = 512;
using TSavedObjects = std::array<TSavedObject, kMaxSavedObjects + 1>;

// The class names the read-only edit saves, by COMPONENT's kind: any speed button, menu item
// or data grid (subclasses and the grid suite's views included); empty for anything else.
QString savedClassOf(const QObject* component);

// Disables every button and menu item of FORM but KEEPBUTTON and KEEPITEM and makes every
// data grid read-only, saving their states after entry 0 (which gets SHOWHANDLER).
// Returns the number of entries in use. Components beyond the table's room are left alone.
int saveAndLock(QObject* form, TSavedObjects& saved, std::function<void(QObject*)> showHandler,
                const QObject* keepButton, const QObject* keepItem);

// Gives entries 1 to COUNT - 1 their saved states back and returns entry 0's show handler.
std::function<void(QObject*)> restoreSaved(TSavedObjects& saved, int count);

} // namespace vorta
