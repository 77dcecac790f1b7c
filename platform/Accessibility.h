#pragma once

#include <QString>
#include <functional>

class ClickLabel;
class QAccessibleEvent;
class QWidget;

// What a screen reader learns of the controls Qt cannot describe by their class alone.
// Qt describes push buttons, option buttons, text boxes and labels itself, by their
// captions; the picture buttons and the painted message text are made known here.

// Qt's accessibility asks the factory installed here for these controls' descriptions.
void InstallAccessibility();

// A picture that acts as a button: role button, named by the words it shows, and pressed
// by a screen reader as by a click.
void MakeAccessibleButton(ClickLabel* label, const QString& name);

// A painted area that holds text: role static text, with name and text interface.
void MakeAccessibleText(QWidget* widget, const QString& name);

// Replaces the text an accessible text area exposes and announces the change: the old
// text is reported removed and the new one inserted, as a screen reader expects of text
// that changes by itself.
void SetAccessibleText(QWidget* widget, const QString& text);
QString AccessibleTextOf(const QWidget* widget);

// A hook for tests: sees every change SetAccessibleText announces, also when no screen
// reader listens (Qt then sends nothing). Pass an empty function to remove it.
void SetAnnouncementHook(std::function<void(QAccessibleEvent&)> hook);
