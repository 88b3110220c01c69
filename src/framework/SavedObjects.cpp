/*
 * Locks a form's controls and later gives them their former states back. saveAndLock walks the
 * form's named descendants, records the state of each lockable one in the caller's table and
 * switches it off; restoreSaved walks the same entries in reverse effect. The class name kept in
 * each entry decides, both ways, which cast and which property apply. The count returned by the
 * first has to be passed to the second.
 */
#include "SavedObjects.h"

#include "DataGrid.h"
#include "FormParts.h"

#include <QAction>

namespace vorta {

namespace {

const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDbGrid = QStringLiteral("TDBGrid");

// The form's own components: Qt's internal helpers (a tool bar's toggle action, a menu's own
// action) are nameless or named "qt_...".
bool isComponent(const QObject* o) {
    const QString name = o->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
           !name.startsWith(QLatin1String("_q_"));
}

} // namespace

QString savedClassOf(const QObject* component) {
    // By kind: a screen's own button or grid class must be locked like the plain one.
    if (qobject_cast<const SpeedButton*>(component))
        return kSpeedButton;
    if (qobject_cast<const QAction*>(component))
        return kMenuItem;
    if (qobject_cast<const DbGrid*>(component))
        return kDbGrid;
    return {};
}

// Restore before locking the same table again: a second lock would record the already disabled
// states as the ones to give back.
int saveAndLock(QObject* form, TSavedObjects& saved, std::function<void(QObject*)> showHandler,
                const QObject* keepButton, const QObject* keepItem) {
    saved[0] = TSavedObject{};
    saved[0].OnShow = std::move(showHandler);
    int count = 1;
    const auto components = form->findChildren<QObject*>();
    for (QObject* component : components) {
        if (!isComponent(component) || component == keepButton || component == keepItem)
            continue;
        const QString cls = savedClassOf(component);
        if (cls.isEmpty())
            continue;
        // With count at 512 the last slot is still filled and count becomes 513; the next lockable
        // component then ends the walk.
        if (count > kMaxSavedObjects)
            break;
        TSavedObject& entry = saved[size_t(count++)];
        entry = TSavedObject{};
        entry.SavedObject = component;
        entry.SavedClass = cls;
        if (cls == kDbGrid) {
            if (auto* plain = qobject_cast<DataGrid*>(component)) {
                entry.ReadOnly = plain->isReadOnly();
                plain->setReadOnly(true);
            } else {
                // The grid suite's views edit in place: no edit trigger makes them read-only.
                auto* grid = static_cast<DbGrid*>(component);
                // The whole set of triggers is kept, because a yes-or-no flag could not tell which
                // of them to bring back. restoreSaved uses this set and not ReadOnly for these
                // views.
                entry.EditTriggers = grid->editTriggers();
                entry.ReadOnly = entry.EditTriggers == QAbstractItemView::NoEditTriggers;
                grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            }
        } else if (cls == kSpeedButton) {
            auto* button = static_cast<SpeedButton*>(component);
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else {
            auto* item = static_cast<QAction*>(component);
            entry.Enabled = item->isEnabled();
            item->setEnabled(false);
        }
    }
    return count;
}

std::function<void(QObject*)> restoreSaved(TSavedObjects& saved, int count) {
    // COUNT includes entry 0, so a count of 3 restores entries 1 and 2. The second bound keeps a
    // larger count inside the array.
    for (int i = 1; i < count && i <= kMaxSavedObjects; ++i) {
        TSavedObject& entry = saved[size_t(i)];
        // The QPointer is null when the component was deleted while the form was locked.
        if (!entry.SavedObject)
            continue;
        if (entry.SavedClass == kSpeedButton)
            static_cast<SpeedButton*>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == kMenuItem)
            static_cast<QAction*>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == kDbGrid) {
            if (auto* plain = qobject_cast<DataGrid*>(entry.SavedObject.data()))
                plain->setReadOnly(entry.ReadOnly);
            else
                static_cast<DbGrid*>(entry.SavedObject.data())->setEditTriggers(entry.EditTriggers);
        }
    }
    return count > 0 ? saved[0].OnShow : std::function<void(QObject*)>{};
}

} // namespace vorta
