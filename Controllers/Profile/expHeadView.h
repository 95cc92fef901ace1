#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The example panel of the avatar screen: a sample picture with its caption and a close button.
class expHeadView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 170;

    explicit expHeadView(const QString& type, QWidget* parent = nullptr);

    QString type() const { return m_type; }
    QLabel* pictureView() const { return m_pictureView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_type;
    QPointer<QLabel> m_pictureView;
};
