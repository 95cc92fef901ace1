#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// A white view of title–content lines, each title in its colour followed by its content in another,
// stacked 5 points apart with 10 around them; the view takes the height of its lines.
class PMTCustomView : public QWidget {
    Q_OBJECT
public:
    explicit PMTCustomView(QWidget* parent = nullptr);
    explicit PMTCustomView(const QRect& frame, QWidget* parent = nullptr);

    // Nothing happens when there are no titles or the two lists differ in length.
    void title(const QStringList& titles, const QColor& titleColor, int titleFont, const QStringList& contents,
        const QColor& contentColor);
};
