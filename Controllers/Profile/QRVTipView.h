#pragma once

#include "Controllers/Utils/Widgets/InsetsLabel.h"

#include <QPointer>
#include <QWidget>

// A screen-wide tip: an orange framed text 10 points in from the sides, the view as tall as the text.
class QRVTipView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFontSize = 14;

    explicit QRVTipView(QWidget* parent = nullptr);

    static QRVTipView* tipWithTitle(const QString& title, QWidget* parent = nullptr);
    void setTipWord(const QString& word);
    QString tipWord() const { return m_tipWord; }
    InsetsLabel* insetLabel() const { return m_insetLabel; }

private:
    QString m_tipWord;
    QPointer<InsetsLabel> m_insetLabel;
};
