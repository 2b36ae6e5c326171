#pragma once
// The mail client's enumerations, numbered as its type library numbers them:
// product code passes and compares these numbers.
#include <cstdint>

namespace qv::outlook {

// CreateItem / Items.Add by type.
enum OlItemType : std::int32_t {
  olMailItem = 0,
  olAppointmentItem = 1,
  olContactItem = 2,
  olTaskItem = 3,
  olJournalItem = 4,
  olNoteItem = 5,
  olPostItem = 6,
  olDistributionListItem = 7,
};

// NameSpace.GetDefaultFolder.
enum OlDefaultFolders : std::int32_t {
  olFolderDeletedItems = 3,
  olFolderOutbox = 4,
  olFolderSentMail = 5,
  olFolderInbox = 6,
  olFolderCalendar = 9,
  olFolderContacts = 10,
  olFolderJournal = 11,
  olFolderNotes = 12,
  olFolderTasks = 13,
  olFolderDrafts = 16,
  olPublicFoldersAllPublicFolders = 18,
};

// The Class property of every object.
enum OlObjectClass : std::int32_t {
  olApplication = 0,
  olNamespace = 1,
  olFolder = 2,
  olRecipient = 4,
  olAttachment = 5,
  olAddressEntry = 8,
  olFolders = 15,
  olItems = 16,
  olRecipients = 17,
  olAttachments = 18,
  olAddressEntries = 21,
  olAppointment = 26,
  olContact = 40,
  olDocument = 41,
  olJournal = 42,
  olMail = 43,
  olNote = 44,
  olPost = 45,
  olReport = 46,
  olTask = 48,
  olMeetingRequest = 53,
  olExplorer = 34,
  olInspector = 35,
  olPages = 36,
  olFormDescription = 37,
  olUserProperties = 38,
  olUserProperty = 39,
  olExplorers = 60,
  olInspectors = 61,
  olPanes = 62,
  olOutlookBarPane = 63,
  olOutlookBarStorage = 64,
  olOutlookBarGroups = 65,
  olOutlookBarGroup = 66,
  olOutlookBarShortcuts = 67,
  olOutlookBarShortcut = 68,
  olDistributionList = 69,
  olPropertyPages = 71,
  olSyncObject = 72,
  olSyncObjects = 73,
  olSelection = 74,
  olLink = 75,
  olLinks = 76,
  olViews = 79,
  olView = 80,
};

// UserProperties.Add types.
enum OlUserPropertyType : std::int32_t {
  olOutlookInternal = 0,
  olText = 1,
  olNumber = 3,
  olDateTime = 5,
  olYesNo = 6,
  olDuration = 7,
  olKeywords = 11,
  olPercent = 12,
  olCurrency = 14,
  olFormula = 18,
  olCombination = 19,
  olInteger = 20,
};

enum OlInspectorClose : std::int32_t { olSave = 0, olDiscard = 1, olPromptForSave = 2 };

enum OlWindowState : std::int32_t { olMaximized = 0, olMinimized = 1, olNormalWindow = 2 };

enum OlFolderDisplayMode : std::int32_t {
  olFolderDisplayNormal = 0,
  olFolderDisplayFolderOnly = 1,
  olFolderDisplayNoNavigation = 2,
};

enum OlSaveAsType : std::int32_t {
  olTXT = 0,
  olRTF = 1,
  olTemplate = 2,
  olMSG = 3,
  olDoc = 4,
  olHTML = 5,
  olVCard = 6,
  olVCal = 7,
  olICal = 8,
  olMSGUnicode = 9,
};

enum OlViewType : std::int32_t {
  olTableView = 0,
  olCardView = 1,
  olCalendarView = 2,
  olIconView = 3,
  olTimelineView = 4,
};

enum OlViewSaveOption : std::int32_t {
  olViewSaveOptionThisFolderEveryone = 0,
  olViewSaveOptionThisFolderOnlyMe = 1,
  olViewSaveOptionAllFoldersOfType = 2,
};

enum OlPane : std::int32_t { olOutlookBar = 1, olFolderList = 2, olPreview = 3, olNavigationPane = 4 };

enum OlMailRecipientType : std::int32_t { olOriginator = 0, olTo = 1, olCC = 2, olBCC = 3 };
// An appointment's recipients: its attendees and resources.
enum OlMeetingRecipientType : std::int32_t { olOrganizer = 0, olRequired = 1, olOptional = 2, olResource = 3 };

enum OlAttachmentType : std::int32_t {
  olByValue = 1,
  olByReference = 4,
  olEmbeddeditem = 5,
  olOLE = 6,
};

enum OlFormRegistry : std::int32_t {
  olDefaultRegistry = 0,
  olPersonalRegistry = 2,
  olFolderRegistry = 3,
  olOrganizationRegistry = 4,
};

enum OlExchangeConnectionMode : std::int32_t {
  olNoExchange = 0,
  olOffline = 100,
  olCachedOffline = 200,
  olDisconnected = 300,
  olCachedDisconnected = 400,
  olCachedConnectedHeaders = 500,
  olCachedConnectedDrizzle = 600,
  olCachedConnectedFull = 700,
  olOnline = 800,
};

}  // namespace qv::outlook
