#pragma once

#include "Controllers/Base/BaseViewController.h"

#include <QLabel>
#include <QPointer>

// "查看示例": the example picture of a certification document with its caption.
class TheSampleVC final : public BaseViewController {
    Q_OBJECT
public:
    explicit TheSampleVC(QWidget* parent = nullptr);

    void setFlag(qint64 flag) { m_flag = flag; }
    qint64 flag() const { return m_flag; }
    QLabel* pictureView() const { return m_pictureView; }
    QLabel* captionLabel() const { return m_captionLabel; }

    // The caption and the picture's name of an example; empty for an unknown one.
    static QString captionOf(qint64 flag);
    static QString pictureOf(qint64 flag);

protected:
    void viewDidLoad() override;

private:
    qint64 m_flag = 0;
    QPointer<QLabel> m_pictureView;
    QPointer<QLabel> m_captionLabel;
};
