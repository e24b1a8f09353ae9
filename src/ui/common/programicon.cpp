/*
 * Builds the window icon by painting a rounded square with a bold centred letter at five pixel
 * sizes, so no size has to be scaled from another.
 */
#include "ui/common/programicon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace fx::ui {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x6f, 0xb2));
        // The half-pixel inset keeps the antialiased edge inside the pixmap; the corner radius is
        // a fifth of the size, e.g. 6.4 at 32.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(int(size * 0.7));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("F"));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace fx::ui
