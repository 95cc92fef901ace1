/*
 * Declares a fixed-size heading whose texts and amount colour are set from outside after
 * construction; it does no formatting of its own.
 */
#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

// The head of an income line's detail: the outcome ("交易成功") above the signed amount.
class QRVProfitDetailTitle final : public QWidget {
    Q_OBJECT
public:
    explicit QRVProfitDetailTitle(const QRect& frame, QWidget* parent = nullptr);
    static QRVProfitDetailTitle* profitDetailTitleWithFrame(const QRect& frame, QWidget* parent = nullptr);

    void setTitleStr(const QString& text);
    void setPriceStr(const QString& text);
    void setPriceColor(const QColor& color);
    QString titleStr() const { return m_titleLabel->text(); }
    QString priceStr() const { return m_priceLabel->text(); }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* priceLabel() const { return m_priceLabel; }

private:
    // Both labels are children of this widget and are created in its constructor, so the inline
    // getters use them without a null check.
    QLabel* m_titleLabel;
    QLabel* m_priceLabel;
};
