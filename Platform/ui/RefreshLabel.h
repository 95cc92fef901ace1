#pragma once

#include "Platform/ui/Palette.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace platform {

// The state line the pull-to-refresh header and the load-more footer share.
inline QLabel* makeRefreshLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(14);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, platform::palette::kRefreshText);
    label->setPalette(pal);
    label->setText(QString::fromUtf8(text));
    return label;
}

} // namespace platform
