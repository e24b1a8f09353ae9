#pragma once

#include <QChar>

class QLabel;
class QString;
class QWidget;

namespace fx::ui {

// Makes every caption under `root` with an access key ("Account T&ype") show it as an
// underline: a caption without a buddy gets the field beside it (the field of its form row,
// or the next control of its row), and where no control takes the key the "&" is dropped so
// it never shows literally. A caption whose field hands its focus on (a composite field) is
// pointed at the control that takes it. Labels that show values are left alone. Safe to run
// again.
void FixAccessKeys(QWidget *root);

// The access key of a caption ("Asset &Group" gives G, upper case), or a null character: the
// letter or digit after an "&" that is not doubled.
QChar AccessKeyOf(const QString &text);

// Whether a caption (a form row's label, or a text ending in a colon) would show its access
// key's "&" literally: it has one but no buddy.
bool IsCaptionWithLiteralAccessKey(const QLabel *label);

} // namespace fx::ui
