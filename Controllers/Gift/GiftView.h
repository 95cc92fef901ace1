#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// The desk card as printed, drawn over the whole screen width in its 320 × 410 design: avatar, name
// and title, hospital, department, the doctor's QR code and the good-at text.
class GiftView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDesignWidth = 320;
    static constexpr qreal kDesignHeight = 410;
    static constexpr qreal kGoodAtCap = 70;
    static constexpr qreal kNameCap = 88;
    static constexpr auto kGoodAtCaption = " 擅长领域：";

    explicit GiftView(const QRect& frame, QWidget* parent = nullptr);

    // Shows the text, as tall as it wraps up to 70/410 of the card's height; the rest is cut.
    void setGoodAtStr(const QString& text);
    QString goodAtStr() const { return m_goodAtStr; }
    // Shows the name as wide as it is up to 88/320 of the screen width; the title follows it.
    void setDocNameStr(const QString& text);
    QString docNameStr() const { return m_docNameStr; }

    QLabel* backGroundImgView;
    QLabel* headImgView;
    QLabel* docNameLab;
    QLabel* positionLab;
    QLabel* hospitalLab;
    QLabel* departmentLab;
    QLabel* ewmImgView;
    QLabel* goodAtCaptionLab;
    QLabel* goodAtLab;

private:
    qreal xUnit() const;
    qreal yUnit() const;

    QString m_goodAtStr;
    QString m_docNameStr;
};
