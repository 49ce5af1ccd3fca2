/*
 * Keeps track of the widget holding the keyboard focus and answers, for that widget, whether each
 * standard Edit command applies right now, and carries it out. Focus changes arrive through the
 * application's focusChanged signal. Menus, the menu bar and pop-up windows are passed over, so
 * the last real widget stays the target. Line edits, including those inside spin boxes and
 * editable combo boxes, and the two text editor classes are asked about their own state. Any other
 * widget is judged by whether its meta-object has a method of the command's name, and perform
 * checks canPerform first.
 */
#include "shell/EditTarget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace nookly {

namespace {

using Command = EditTarget::Command;

// A pop-up window, such as a combo box's open list, counts as well; it is recognised through the
// widget's top-level window.
bool isMenuOrPopUp(const QWidget *widget)
{
    return qobject_cast<const QMenuBar *>(widget) || qobject_cast<const QMenu *>(widget) ||
           widget->window()->windowType() == Qt::Popup;
}

// The line edit inside a spin box or an editable combo box takes its keys from them.
QLineEdit *lineEditOf(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line;
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    return nullptr;
}

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // False when the clipboard holds no data at all, as well as when it holds no text.
    return data && data->hasText();
}

bool lineCan(const QLineEdit &line, Command command)
{
    const bool editable = !line.isReadOnly();
    // A selection counts for cut and copy only in Normal echo mode, so a password field never
    // hands out its text; erase looks at the selection alone.
    const bool selection = line.hasSelectedText() && line.echoMode() == QLineEdit::Normal;
    switch (command) {
    case Command::undo:
        return editable && line.isUndoAvailable();
    case Command::redo:
        return editable && line.isRedoAvailable();
    case Command::cut:
        return editable && selection;
    case Command::copy:
        return selection;
    case Command::paste:
        return editable && clipboardHasText();
    case Command::erase:
        return editable && line.hasSelectedText();
    case Command::selectAll:
        return !line.text().isEmpty();
    }
    return false;
}

template <typename Editor> bool editorCan(const Editor &editor, Command command)
{
    const bool editable = !editor.isReadOnly();
    const bool selection = editor.textCursor().hasSelection();
    const QTextDocument *document = editor.document();
    switch (command) {
    case Command::undo:
        return editable && document->isUndoAvailable();
    case Command::redo:
        return editable && document->isRedoAvailable();
    case Command::cut:
    case Command::erase:
        return editable && selection;
    case Command::copy:
        return selection;
    case Command::paste:
        // Unlike a line edit, whether paste applies is asked of the editor itself.
        return editable && editor.canPaste();
    case Command::selectAll:
        return !document->isEmpty();
    }
    return false;
}

template <typename Editor> void editorPerform(Editor &editor, Command command)
{
    switch (command) {
    case Command::undo:
        return editor.undo();
    case Command::redo:
        return editor.redo();
    case Command::cut:
        return editor.cut();
    case Command::copy:
        return editor.copy();
    case Command::paste:
        return editor.paste();
    case Command::erase: {
        // The cursor is a copy: removing through it changes the document, and setting it back
        // moves the editor's own cursor to where the selection was.
        QTextCursor cursor = editor.textCursor();
        cursor.removeSelectedText();
        editor.setTextCursor(cursor);
        return;
    }
    case Command::selectAll:
        return editor.selectAll();
    }
}

// Erase maps to no slot, so it is never offered to a widget of any other kind.
const char *slotOf(Command command)
{
    switch (command) {
    case Command::undo:
        return "undo()";
    case Command::redo:
        return "redo()";
    case Command::cut:
        return "cut()";
    case Command::copy:
        return "copy()";
    case Command::paste:
        return "paste()";
    case Command::selectAll:
        return "selectAll()";
    case Command::erase:
        break;
    }
    return nullptr;
}

} // namespace

EditTarget::EditTarget(QObject *parent) : QObject(parent)
{
    follow(QApplication::focusWidget());
    // Only the newly focused widget matters; the one that lost the focus is ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void EditTarget::follow(QWidget *now)
{
    // Null is accepted, so losing the focus entirely leaves no target, while a menu or pop-up
    // keeps the previous one.
    if (now && isMenuOrPopUp(now))
        return;
    widget_ = now;
    // Emitted on every accepted change, even when the new value is null or the same widget.
    Q_EMIT widgetChanged();
}

bool EditTarget::canPerform(Command command) const
{
    // widget_ is a QPointer, so a destroyed widget reads as null here and nothing is offered.
    QWidget *widget = widget_;
    if (!widget)
        return false;
    if (const QLineEdit *line = lineEditOf(widget))
        return lineCan(*line, command);
    if (const auto *editor = qobject_cast<const QTextEdit *>(widget))
        return editorCan(*editor, command);
    if (const auto *editor = qobject_cast<const QPlainTextEdit *>(widget))
        return editorCan(*editor, command);
    const char *slot = slotOf(command);
    // Any method with that signature counts, whether signal, slot or invokable; for example, a
    // widget with a copy() method gets copy enabled.
    return slot &&
           widget->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot).constData()) >= 0;
}

void EditTarget::perform(Command command) const
{
    QWidget *widget = widget_;
    // This check also makes slotOf non-null further down, because erase is never offered through
    // the slot fallback.
    if (!widget || !canPerform(command))
        return;
    if (QLineEdit *line = lineEditOf(widget)) {
        switch (command) {
        case Command::undo:
            return line->undo();
        case Command::redo:
            return line->redo();
        case Command::cut:
            return line->cut();
        case Command::copy:
            return line->copy();
        case Command::paste:
            return line->paste();
        case Command::erase:
            return line->del();
        case Command::selectAll:
            return line->selectAll();
        }
    }
    if (auto *editor = qobject_cast<QTextEdit *>(widget))
        return editorPerform(*editor, command);
    if (auto *editor = qobject_cast<QPlainTextEdit *>(widget))
        return editorPerform(*editor, command);
    QByteArray name(slotOf(command));
    // The invocation wants the bare name, so "selectAll()" becomes "selectAll".
    name.truncate(name.indexOf('('));
    QMetaObject::invokeMethod(widget, name.constData());
}

} // namespace nookly
