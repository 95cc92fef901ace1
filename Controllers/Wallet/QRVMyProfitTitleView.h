#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// Told which box of the profit header was tapped: 1 the month, then the doctor (managers only) and the
// service type.
class QRVMyProfitTitleViewDelegate {
public:
    virtual ~QRVMyProfitTitleViewDelegate() = default;
    virtual void profitTitleViewDidClickBtnAtIndex(int index) = 0;
};

// The profit list's header: the total income and the filter boxes, two for a doctor (month, service
// type) and three for a manager (month, doctor, service type).
class QRVMyProfitTitleView final : public QWidget {
    Q_OBJECT
public:
    QRVMyProfitTitleView(const QRect& frame, bool isDoctor, QWidget* parent = nullptr);

    void setDelegate(QRVMyProfitTitleViewDelegate* delegate) { m_delegate = delegate; }
    void tapAction(int tag);

    bool isDoctor() const { return m_isDoctor; }
    // The doctor's outlets.
    QLabel* allInComeLabel() const { return m_isDoctor ? m_allInCome : nullptr; }
    QWidget* dateView() const { return m_isDoctor ? m_dateView : nullptr; }
    QWidget* severView() const { return m_isDoctor ? m_severView : nullptr; }
    QLabel* yearLabel() const { return m_isDoctor ? m_yearLabel : nullptr; }
    QLabel* monthLabel() const { return m_isDoctor ? m_monthLabel : nullptr; }
    QLabel* severNameLabel() const { return m_isDoctor ? m_severNameLabel : nullptr; }
    // The manager's outlets.
    QLabel* allInComeLabelMag() const { return m_isDoctor ? nullptr : m_allInCome; }
    QWidget* dateViewMag() const { return m_isDoctor ? nullptr : m_dateView; }
    QWidget* docViewMag() const { return m_docView; }
    QWidget* severViewMag() const { return m_isDoctor ? nullptr : m_severView; }
    QLabel* yearLabelMag() const { return m_isDoctor ? nullptr : m_yearLabel; }
    QLabel* monthLabelMag() const { return m_isDoctor ? nullptr : m_monthLabel; }
    QLabel* docNameLabelMag() const { return m_docNameLabel; }
    QLabel* severNameLabelMag() const { return m_isDoctor ? nullptr : m_severNameLabel; }
    QWidget* lineOne() const { return m_lineOne; }
    QWidget* lineTwo() const { return m_lineTwo; }
    // The boxes in their order, by tag (1, 2, 3).
    QList<QWidget*> boxes() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeBox(int tag, const QString& caption, QLabel** top, QLabel** value);
    void layoutSubviews();

    bool m_isDoctor;
    QRVMyProfitTitleViewDelegate* m_delegate = nullptr;
    QLabel* m_allInCome = nullptr;
    QWidget* m_dateView = nullptr;
    QWidget* m_docView = nullptr;
    QWidget* m_severView = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_docNameLabel = nullptr;
    QLabel* m_severNameLabel = nullptr;
    QWidget* m_lineOne = nullptr;
    QWidget* m_lineTwo = nullptr;
};
