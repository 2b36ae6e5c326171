#include "platform/forms/tree_view.h"

#include <algorithm>
#include <functional>

#include "platform/forms/keys.h"

namespace qv::forms {

namespace {

template <class T>
Variant NodeOrNothing(const std::shared_ptr<T>& p) {
  return Variant(ObjectPtr(p));
}
}  // namespace

// ----- Node -----------------------------------------------------------------------------

const std::vector<std::shared_ptr<Node>>& Node::Siblings() const {
  if (auto p = parent_.lock()) return p->children_;
  static const std::vector<std::shared_ptr<Node>> none;
  auto tree = tree_.lock();
  return tree ? tree->Roots() : none;
}

void Node::SetExpanded(bool e) {
  if (e == expanded_) return;
  if (children_.empty()) return;  // ignored, as the control does
  expanded_ = e;
  if (auto tree = tree_.lock()) {
    Args a{Variant(ObjectPtr(Self<Node>()))};
    tree->Raise(e ? "Expand" : "Collapse", a);
  }
}

bool Node::Selected() const {
  auto tree = tree_.lock();
  return tree && tree->SelectedItem().get() == this;
}

void Node::SetSelected(bool s) {
  auto tree = tree_.lock();
  if (!tree) return;
  if (s) tree->SetSelectedItem(Self<Node>());
  else if (Selected()) tree->SetSelectedItem(nullptr);
}

long Node::Index() const {
  auto tree = tree_.lock();
  return tree ? tree->IndexOf(*this) : 0;
}

std::shared_ptr<Node> Node::NextSibling() const {
  const auto& s = Siblings();
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i].get() == this) return s[i + 1];
  }
  return nullptr;
}

std::shared_ptr<Node> Node::PreviousSibling() const {
  const auto& s = Siblings();
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i].get() == this) return s[i - 1];
  }
  return nullptr;
}

std::shared_ptr<Node> Node::FirstSibling() const {
  const auto& s = Siblings();
  return s.empty() ? nullptr : s.front();
}

std::shared_ptr<Node> Node::LastSibling() const {
  const auto& s = Siblings();
  return s.empty() ? nullptr : s.back();
}

std::shared_ptr<Node> Node::Root() const {
  auto self = std::const_pointer_cast<Node>(std::static_pointer_cast<const Node>(shared_from_this()));
  while (auto p = self->ParentNode()) self = p;
  return self;
}

std::string Node::FullPath() const {
  auto tree = tree_.lock();
  std::string sep = tree ? tree->PathSeparator() : "\\";
  std::string path = text_;
  for (auto p = ParentNode(); p; p = p->ParentNode()) path = p->Text() + sep + path;
  return path;
}

const MemberTable& Node::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Node>("Text", [](Node& n) { return Variant(n.Text()); },
                     [](Node& n, const Variant& v) { n.SetText(v.Text()); });
    t.Property<Node>("Key", [](Node& n) { return Variant(n.Key()); },
                     [](Node& n, const Variant& v) { n.SetKey(v.Text()); });
    t.Property<Node>("Tag", [](Node& n) { return Variant(n.Tag()); },
                     [](Node& n, const Variant& v) { n.SetTag(v.Text()); });
    t.Property<Node>("Image", [](Node& n) { return n.Image(); },
                     [](Node& n, const Variant& v) { n.SetImage(v); });
    t.Property<Node>("SelectedImage", [](Node& n) { return n.SelectedImage(); },
                     [](Node& n, const Variant& v) { n.SetSelectedImage(v); });
    t.Property<Node>("ExpandedImage", [](Node& n) { return n.ExpandedImage(); },
                     [](Node& n, const Variant& v) { n.SetExpandedImage(v); });
    t.Property<Node>("Expanded", [](Node& n) { return Variant(n.Expanded()); },
                     [](Node& n, const Variant& v) { n.SetExpanded(v.ToBool()); });
    t.Property<Node>("Selected", [](Node& n) { return Variant(n.Selected()); },
                     [](Node& n, const Variant& v) { n.SetSelected(v.ToBool()); });
    t.Property<Node>("Checked", [](Node& n) { return Variant(n.Checked()); },
                     [](Node& n, const Variant& v) { n.SetChecked(v.ToBool()); });
    t.Property<Node>("Index", [](Node& n) { return Variant::Long(n.Index()); });
    t.Property<Node>("Children", [](Node& n) { return Variant::Integer(n.ChildNodes().size()); });
    t.ObjectProperty<Node>("Child", [](Node& n) { return NodeOrNothing(n.FirstChild()); });
    t.ObjectProperty<Node>("Parent", [](Node& n) { return NodeOrNothing(n.ParentNode()); });
    t.ObjectProperty<Node>("Next", [](Node& n) { return NodeOrNothing(n.NextSibling()); });
    t.ObjectProperty<Node>("Previous", [](Node& n) { return NodeOrNothing(n.PreviousSibling()); });
    t.ObjectProperty<Node>("FirstSibling", [](Node& n) { return NodeOrNothing(n.FirstSibling()); });
    t.ObjectProperty<Node>("LastSibling", [](Node& n) { return NodeOrNothing(n.LastSibling()); });
    t.ObjectProperty<Node>("Root", [](Node& n) { return NodeOrNothing(n.Root()); });
    t.Property<Node>("FullPath", [](Node& n) { return Variant(n.FullPath()); });
    t.Method<Node>("EnsureVisible", [](Node&, Args&) { return Variant(true); });
    t.Default("Text");
    return t;
  }();
  return table;
}

// ----- Nodes collection ------------------------------------------------------------------

namespace {
class NodesObject : public Object {
 public:
  explicit NodesObject(std::shared_ptr<TreeView> tree) : tree_(std::move(tree)) {}
  std::string TypeName() const override { return "Nodes"; }
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> out;
    for (auto& n : tree_->Nodes()) out.emplace_back(ObjectPtr(n));
    return out;
  }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<NodesObject>("Count", [](NodesObject& o) { return Variant::Long(o.tree_->NodeCount()); });
      t.IndexedProperty<NodesObject>("Item", [](NodesObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        return Variant(ObjectPtr(o.tree_->NodeAt(a[0])));
      });
      t.Method<NodesObject>("Add", [](NodesObject& o, Args& a) {
        ArgCount(a, 0, 6, "Add");
        Variant rel = OptionalArg(a, 1);
        return Variant(ObjectPtr(o.tree_->AddNode(OptionalArg(a, 0), rel.IsEmpty() ? TreeView::Next : static_cast<int>(rel.ToLong()),
                                                  OptionalTextArg(a, 2), OptionalTextArg(a, 3), OptionalArg(a, 4),
                                                  OptionalArg(a, 5))));
      });
      t.Method<NodesObject>("Remove", [](NodesObject& o, Args& a) {
        ArgCount(a, 1, 1, "Remove");
        o.tree_->RemoveNode(a[0]);
        return Variant();
      });
      t.Method<NodesObject>("Clear", [](NodesObject& o, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        o.tree_->ClearNodes();
        return Variant();
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<TreeView> tree_;
};
}  // namespace

// ----- TreeView -------------------------------------------------------------------------------

std::shared_ptr<Node> TreeView::Resolve(const Variant& relative) const {
  const Variant& r = relative;
  if (r.IsEmpty() || r.IsMissing()) return nullptr;
  if (r.IsObject()) {
    auto n = std::dynamic_pointer_cast<Node>(r.AsObject());
    if (!n || n->Tree().get() != this) RaiseForms(ferr::ElementNotFound, Name());
    return n;
  }
  return nodes_.Item(r, Name());
}

std::shared_ptr<Node> TreeView::AddNode(const Variant& relative, int relationship, std::string key, std::string text,
                                        Variant image, Variant selectedImage) {
  if (relationship < First || relationship > Child) RaiseForms(ferr::InvalidPropertyValue, Name());
  std::shared_ptr<Node> rel = Resolve(relative);
  nodes_.CheckNewKey(key, Name());
  auto node = std::make_shared<Node>(Self<TreeView>(), std::move(key), std::move(text));
  node->SetImage(std::move(image));
  node->SetSelectedImage(std::move(selectedImage));

  std::vector<std::shared_ptr<Node>>* siblings = &roots_;
  std::shared_ptr<Node> parent;
  std::size_t pos = roots_.size();
  if (rel) {
    if (relationship == Child) {
      parent = rel;
      siblings = &rel->children_;
      pos = siblings->size();
    } else {
      parent = rel->ParentNode();
      siblings = parent ? &parent->children_ : &roots_;
      auto at = static_cast<std::size_t>(std::find(siblings->begin(), siblings->end(), rel) - siblings->begin());
      switch (relationship) {
        case First: pos = 0; break;
        case Last: pos = siblings->size(); break;
        case Next: pos = at + 1; break;
        case Previous: pos = at; break;
        default: break;
      }
    }
  } else if (relationship == First) {
    pos = 0;
  }
  node->parent_ = parent;
  siblings->insert(siblings->begin() + static_cast<long>(pos), node);
  nodes_.Insert(static_cast<std::size_t>(nodes_.Count()), node);
  return node;
}

void TreeView::Forget(const std::shared_ptr<Node>& node) {
  for (auto& child : node->children_) Forget(child);
  auto& all = nodes_.MutableItems();
  std::erase(all, node);
  if (selected_.lock() == node) selected_.reset();
  node->tree_.reset();
}

void TreeView::RemoveNode(const Variant& indexOrKey) {
  std::shared_ptr<Node> node = Resolve(indexOrKey);
  if (!node) RaiseForms(ferr::ElementNotFound, Name());
  auto parent = node->ParentNode();
  auto& siblings = parent ? parent->children_ : roots_;
  std::erase(siblings, node);
  if (parent && parent->children_.empty()) parent->expanded_ = false;
  Forget(node);
}

void TreeView::ClearNodes() {
  for (auto& n : nodes_.Items()) n->tree_.reset();
  nodes_.Clear();
  roots_.clear();
  selected_.reset();
}

long TreeView::IndexOf(const Node& node) const {
  const auto& all = nodes_.Items();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].get() == &node) return static_cast<long>(i) + 1;
  }
  return 0;
}

std::vector<std::shared_ptr<Node>> TreeView::DisplayOrder() const {
  std::vector<std::shared_ptr<Node>> out;
  std::function<void(const std::vector<std::shared_ptr<Node>>&)> walk = [&](const auto& level) {
    for (auto& n : level) {
      out.push_back(n);
      walk(n->ChildNodes());
    }
  };
  walk(roots_);
  return out;
}

void TreeView::UserClickNode(const std::shared_ptr<Node>& node) {
  UserMouseDown(mouse::Left, 0, 0, 0);
  if (node) {
    SetSelectedItem(node);
    Args a{Variant(ObjectPtr(node))};
    Raise("NodeClick", a);
  }
  Raise("Click");
  UserMouseUp(mouse::Left, 0, 0, 0);
}

const MemberTable& TreeView::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.ObjectProperty<TreeView>("Nodes", [](TreeView& v) {
      return Variant(ObjectPtr(std::make_shared<NodesObject>(v.Self<TreeView>())));
    });
    t.ObjectProperty<TreeView>(
        "SelectedItem", [](TreeView& v) { return NodeOrNothing(v.SelectedItem()); },
        [](TreeView& v, const Variant& n) {
          v.SetSelectedItem(std::dynamic_pointer_cast<Node>(n.IsObject() ? n.AsObject() : nullptr));
        });
    t.Property<TreeView>("ImageList", [](TreeView& v) { return v.ImageList(); },
                         [](TreeView& v, const Variant& x) { v.SetImageList(x); });
    t.Property<TreeView>("PathSeparator", [](TreeView& v) { return Variant(v.PathSeparator()); },
                         [](TreeView& v, const Variant& x) { v.SetPathSeparator(x.Text()); });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
