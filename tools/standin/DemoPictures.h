#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace standin {

// A paper document drawn for the demo as a JPEG, so that the screens showing one have a picture: a
// framed card with its title, lines of text and, for an identity card, the holder's photo.
struct DrawnCard {
    QString title;
    QColor paper;
    QColor ink; // frame and title
    QColor shade; // text lines and photo
    int lineWidth = 360; // of the full text lines
    bool withPhoto = false;
};
QByteArray drawnCardJpeg(const DrawnCard& card);

} // namespace standin
