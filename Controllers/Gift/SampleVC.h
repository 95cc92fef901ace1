#pragma once

#include "Controllers/Base/BaseViewController.h"

#include <QLabel>
#include <QPointer>

// "优秀示例": a well-made desk card to copy from.
class SampleVC final : public BaseViewController {
    Q_OBJECT
public:
    explicit SampleVC(QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_imageView;
};
