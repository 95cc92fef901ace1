#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"

// The role choice of a logged-out user: a doctor and a clinic manager each go to the text log-in of
// their role; someone who is not a doctor reads how the app is used.
class LoginViewController final : public BaseViewController, public BaseNaviPanBackDelegate {
    Q_OBJECT
public:
    static constexpr int kDoctorTag = 100;
    static constexpr int kManagerTag = 101;

    explicit LoginViewController(QWidget* parent = nullptr);

    bool enablePanBack(BaseNaviViewController* panNavigationController) override;

    // Opens the text log-in of the role the button's tag names.
    void btnClick(QAbstractButton* button);
    void textBtnClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
