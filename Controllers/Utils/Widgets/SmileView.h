#pragma once

#include "Controllers/Base/Palette.h"

#include <QLabel>
#include <QWidget>

// What a list shows when it has nothing in it: a picture 60 points from the top and a short text
// under it, both centred.
class SmileView : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kStateTextColor = Palette::kPaleGreen;

    explicit SmileView(const QRect& frame, QWidget* parent = nullptr);
    // The view with the named picture and the text; screens use "expression".
    static SmileView* smileWithSmileImg(
        const QString& smileImg, const QString& stateText, const QRect& frame, QWidget* parent = nullptr);

    QLabel* imgView() const { return m_imgView; }
    QLabel* stateLab() const { return m_stateLab; }

private:
    QLabel* m_imgView;
    QLabel* m_stateLab;
};
