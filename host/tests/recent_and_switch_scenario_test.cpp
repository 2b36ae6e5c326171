// The explorer's recent-items commands, its go-to entries, and the switch
// to a second folder set through the setup wizard and the toolbar's switch
// button, through the program on the shipped default folder set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

constexpr const char* kRecentCount = "eval Application.ActiveExplorer.CommandBars.FindControl(, , \"Recent\").ListCount";
constexpr const char* kRecentFirst = "eval Application.ActiveExplorer.CommandBars.FindControl(, , \"Recent\").List(1)";
constexpr const char* kSwitchButton =
    "eval Application.ActiveExplorer.CommandBars.FindControl(, , \"Switch Quorvel Folders\")";
constexpr const char* kSecondRoot = "\\\\Public Folders\\All Public Folders\\Second Set\\";

// A contact of the set's Contacts, saved, then opened and closed from the
// folder view: the Recent box lists it.
std::string RecentContact(const std::string& root, const std::string& name, const std::string& address) {
  return "folder \"" + root + "Contacts\"\nnew\nset FullName \"" + name + "\"\nset Email1Address \"" + address +
         "\"\nclose save\nfolder \"" + root + "Contacts\"\nopen 1\nclose\nactivate 1\n";
}

TEST_F(ItemEventScenario, TheRecentItemsCommandsAndTheGoToEntries) {
  auto r = Run(RecentContact(test::kItemScenarioRoot, "Ada Lovelace", "ada@example.org") +
               "choose Recent \"Ada Lovelace\"\n"
               "click \"Open Recent\"\n"
               "windows\n"
               "close\n"
               "click \"Email Recent\"\n"
               "eval Application.ActiveInspector.CurrentItem.To\n"
               "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name\n"
               "close discard\n"
               "click \"Clear Recent\"\n"
               "No\n" +
               kRecentCount +
               "\n"
               "click \"Clear Recent\"\n"
               "Yes\n" +
               kRecentCount +
               "\n"
               "click \"PickLists\"\n"
               "windows\n"
               "click \"Folder Setup Wizard\"\n"
               "click cmdCancel\n"
               "windows\n"
               "eval Application.ActiveExplorer.CurrentFolder.Name\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows"), "* Inspector  Ada Lovelace - Contact")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.To"), "= ada@example.org\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"),
            "= Ada Lovelace\n")
      << "the new mail is linked to her";
  // No keeps the list; Yes empties the box.
  EXPECT_EQ(PrintedAfter(r.out, kRecentCount, 1), "= 1\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, kRecentCount, 2), "= 0\n") << r.out;
  EXPECT_TRUE(Has(r.out, "[box: Quorvel] Are you sure you wish to clear all Recent Items?")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "windows", 2), "* Explorer  PickLists - Quorvel")) << r.out;
  // The wizard cancelled: no switch, the explorer stays.
  EXPECT_FALSE(Has(r.out, "Switching Quorvel Folders")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveExplorer.CurrentFolder.Name"), "= PickLists\n");
  EXPECT_TRUE(InOrder(r.trace, {"modQVL SetupRecentRS Initialize", "modQVL SaveRecentFiles Initialize",
                                "modQVL LoadRecentFiles Initialize"}));

  // The emptied list was stored.
  auto next = Run(std::string(kRecentCount) + "\nquit\n");
  EXPECT_EQ(PrintedAfter(next.out, kRecentCount), "= 0\n") << next.out;
}

TEST_F(ItemEventScenario, TheWizardAndTheSwitchButtonMoveTheSessionBetweenTwoSets) {
  // A second set of the default shape beside the first, under its own name.
  std::ifstream shipped(qv::testing::SourceRoot() / "data" / "folder-set" / "default-folder-set.xml");
  std::stringstream text;
  text << shipped.rdbuf();
  std::string tree = text.str();
  const std::string first = "<folder name=\"Quorvel\" ";
  tree.replace(tree.find(first), first.size(), "<folder name=\"Second Set\" ");
  const auto setFile = folder.Write("second/second-set.xml", tree);
  std::filesystem::copy(qv::testing::SourceRoot() / "data" / "folder-set" / "forms", folder.Path() / "second" / "forms",
                        std::filesystem::copy_options::recursive);

  auto r = Run(RecentContact(test::kItemScenarioRoot, "Ada Lovelace", "ada@example.org") + "folder-set " +
               setFile.string() +
               "\n"
               "click \"Folder Setup Wizard\"\n"
               "pick lstOptions #1\n"
               "click cmdNext\n"
               "No\n"
               "expand tvwFolders \"Public Folders\"\n"
               "expand tvwFolders \"Public Folders/All Public Folders\"\n"
               "node tvwFolders \"Public Folders/All Public Folders/Second Set\"\n"
               "click cmdNext\n" +
               kRecentCount + "\neval Application.ActiveExplorer.CurrentFolder.Name\n" + kSwitchButton +
               ".Enabled\n" + RecentContact(kSecondRoot, "Bea Second", "bea@example.org") + kRecentFirst +
               "\n"
               // An item window of the session stops the toolbar's switch.
               "folder \"" + std::string(kSecondRoot) + "Contacts\"\n"
               "open 1\n"
               "activate 1\n"
               "folder \"" + std::string(test::kItemScenarioRoot) + "Contacts\"\n" +
               kSwitchButton +
               ".Execute\n"
               "OK\n"
               "activate 2\n"
               "close\n" +
               kSwitchButton + ".Execute\n" + kRecentFirst + "\n" + kSwitchButton + ".Enabled\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The wizard's Finish: the explorer shows the new root, the status
  // window names both roots, the Recent box shows the new set's list.
  EXPECT_TRUE(Has(r.out, "Switching from Public Folders\\\\Quorvel to Public Folders\\\\Second Set...")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, kRecentCount), "= 0\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "eval Application.ActiveExplorer.CurrentFolder.Name"), "= Second Set\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, std::string(kSwitchButton) + ".Enabled"), "= False\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, kRecentFirst), "= Bea Second\n") << r.out;
  // Bea's window open: nothing is switched.
  EXPECT_TRUE(Has(PrintedAfter(r.out, std::string(kSwitchButton) + ".Execute"),
                  "Please close all Outlook items for the Current Session of Quorvel"))
      << r.out;
  EXPECT_FALSE(Has(PrintedAfter(r.out, std::string(kSwitchButton) + ".Execute"), "Switching from")) << r.out;
  // Closed: the switch button takes the session back, with the first set's list.
  EXPECT_TRUE(Has(PrintedAfter(r.out, std::string(kSwitchButton) + ".Execute", 2),
                  "Switching from Public Folders\\\\Second Set to Public Folders\\\\Quorvel..."))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, kRecentFirst, 2), "= Ada Lovelace\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, std::string(kSwitchButton) + ".Enabled", 2), "= False\n") << r.out;
}

}  // namespace
}  // namespace qv::host
