#pragma once
// The maker's addresses as the program shows them: the web address of page
// footers, about texts and mails, the web host of the online documents, the
// support mail address and the postal lines of the about text. They are
// placeholders of the example domain until the maker's real ones are put
// here; nothing else in the program spells an address.

namespace vantrel {

// The web address as footers, about texts and mails show it.
inline constexpr const char* kMakerWebAddress = "www.vantrel.example";
// The host of the manuals, home page and library pages.
inline constexpr const char* kMakerWebHost = "www.vantrel.example";
inline constexpr const char* kMakerSupportMail = "support@vantrel.example";
inline constexpr const char* kMakerName = "Vantrel";
inline constexpr const char* kMakerStreet = "Example Street 1";
inline constexpr const char* kMakerTown = "0000 Example Town";
inline constexpr const char* kMakerCountry = "Example Country";
inline constexpr const char* kMakerFax = "+00 00 00 00 00";
// The signature line closing the support mails.
inline constexpr const char* kMailSignature = "The Vantrel team";
// The German mail's subject word.
inline constexpr const char* kGermanMailSubject = "EKG H47";

// The program's help file, as the program bodies set it.
inline constexpr const char* kHelpFile = "C:\\Vantrel32\\ecgnl.hlp";

}  // namespace vantrel
