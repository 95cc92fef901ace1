#pragma once

#include "Platform/ui/PlaceholderTextView.h"
#include "Platform/ui/TableView.h"

class GoodAtTableViewCell;

// Told of the good-at text view's edits, and when its editing begins and ends.
class GoodAtTableViewCellDelegate {
public:
    virtual ~GoodAtTableViewCellDelegate() = default;
    virtual void goodAtTableViewCellDidChangeText(GoodAtTableViewCell*, const QString&) { }
    virtual void goodAtTableViewCellDidBeginEditing(GoodAtTableViewCell*, platform::PlaceholderTextView*) { }
    virtual void goodAtTableViewCellDidEndEditing(GoodAtTableViewCell*, platform::PlaceholderTextView*) { }
};

// The form's good-at text: at most 100 characters. At the limit only deletions go in; a paste that
// would go past it is cut.
class GoodAtTableViewCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "goodAt";
    static constexpr int kLimit = 100;

    explicit GoodAtTableViewCell(QWidget* parent = nullptr);

    platform::PlaceholderTextView* goodAtTextView;
    GoodAtTableViewCellDelegate* delegate = nullptr;

    void textViewDidChange();
    bool shouldChangeTextInRange(const QString& replacementText) const;

protected:
    void layoutSubviews() override;
};
