#pragma once

#include <QLabel>

// The picker's centre pin: a picture whose tip marks the map's centre.
class QRVCustomAnnotationView final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};
