#include "app/main_commands.h"

#include <array>

#include <QFileInfo>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/message_pump.h"
#include "platform/screen.h"
#include "platform/shell_service.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/maker_info.h"
#include "app/info_commands.h"
#include "analysis/population_statistics.h"
#include "platform/text_trim.h"
#include "core/multi_view.h"
#include "app/main_window_logic.h"
#include "app/recording_file_commands.h"
#include "core/patient_interface.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "core/settings.h"
#include "core/signal_helpers.h"
#include "core/program_profile.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

using C = MainCommand;
using W = CommandWindow;

MainDispatchObserver& Observer() {
  static MainDispatchObserver observer;
  return observer;
}

// --- the flows -------------------------------------------------------------------

// What a flow works with.
struct Flow {
  AppState& state;
  MainWindowHost& window;
  // The recording file (host path) the flow's loads take instead of the
  // selected row's; empty: the selected row (or the command line's).
  QString file;

  // Opens `w` modally. False when the flow must end here: the window does
  // not exist in this program yet.
  bool Open(CommandWindow w) { return OpenCommandWindow(state, w); }
  bool Load() { return file.isEmpty() ? window.LoadClick() : window.LoadFile(file); }
  void Enable() { window.EnableAnalysisCommands(); }
};

void RunCommandOn(MainCommand command, AppState& state, MainWindowHost& window, const QString& file);

void FilterLeads(AppState& state, std::initializer_list<std::pair<int, int>> leadCodes) {
  for (const auto& [lead, code] : leadCodes) FilterLead(state.LeadBuffers[lead], code, state.settings.Filter);
}

// The buffers and header a new recording starts from; the patient fields
// just typed stay.
void ResetForNewRecording(AppState& state) {
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux}) {
    std::fill(state.LeadBuffers[lead].begin(), state.LeadBuffers[lead].end(), uint16_t(400));
  }
  for (int line = 0; line < 10; ++line) StrToFixedField(QString(), state.EcgHeader.HeaderLines[line]);
  StrToFixedField(state.settings.CurrentUser, state.EcgHeader.HeaderLines[10]);
  state.DutchTexts = BlankTextBlock();
  state.EnglishTexts = BlankTextBlock();
  state.FrenchTexts = BlankTextBlock();
}

void NewRecording(Flow& f) {
  AppState& state = f.state;
  QString made;  // the recording file the window made
  state.DialogCancelled = 0;
  if (state.Arguments.size() < 2) {
    // The result is not used; the buffers are reset below. A recording that
    // cannot be read must not keep the user from recording a new one.
    try {
      f.Load();
    } catch (const PlatformError& e) {
      ShowErrorMessage(e.Message());
    }
  }
  LoadInterfacePatient(state);
  if (!f.Open(W::PatientWindow)) return;
  if (state.DialogCancelled == 0) {
    state.MonModeActive = 0;
    ResetForNewRecording(state);
    state.NewRecordingPath.clear();
    // Above 20 the setting names a printer port (LPT1..LPT3); a program
    // without the parallel-port recorder then opens no recording window.
    if (state.settings.Comport > 20) {
      if (state.Profile().recordsFromParallelPort && !f.Open(W::ParallelRecordingWindow)) return;
    } else {
      // The patient window's close re-activated this window, whose settings
      // load put back the generation the file names: a program that records
      // only the newest frames must not read the recorder by that one.
      UseNewRecordingGeneration(state);
      if (!f.Open(W::RecordingWindow)) return;
    }
    made = state.NewRecordingPath;
    f.window.InitialiseData();
    f.Enable();
    state.AnalysisEnabled = 0;
    // The row of the recording just made; without one (no recording window
    // in this program), of the work folder's file loaded before. Another
    // folder's file of that name is another recording.
    const QFileInfo file(made);
    const RecordingLineMatch recording = made.isEmpty()
                                             ? RecordingLineMatch(state.settings.WorkDir, state.CurrentEcgFile)
                                             : RecordingLineMatch(file.path(), file.fileName());
    if (const int row = recording.RowIn(state.EcgIndexList); row > 0) f.window.SelectGridRow(row);
    state.EcgArgument = 0;
  }
  if (state.MonModeActive == 0 && state.DialogCancelled == 0) {
    // The editor opens on the recording just made, from its file, whether
    // or not its index line could be saved (a full disk): the selected row
    // then still names the recording selected before, another patient's.
    RunCommandOn(C::RefClick, state, f.window, made);
  }
}

void References(Flow& f) {
  if (!f.Load()) return;
  FilterLeadsForReferenceEditor(f.state);
  if (!f.Open(W::ReferenceEditor)) return;
  f.state.AnalysisEnabled = 1;  // confirmed or cancelled
  f.Enable();
}

void Protocol(Flow& f) {
  LoadProtocolThresholds(f.state);
  if (f.Load() && !f.Open(W::ProtocolWindow)) return;
  f.Enable();
}

void View(Flow& f) {
  if (!f.Load()) return;
  f.state.ViewMode = 20;
  if (!f.Open(W::Viewer)) return;
  f.state.EcgArgument = 0;
  f.Enable();
}

void VectorLoops(Flow& f) {
  if (!f.Load()) return;
  FilterLeads(f.state, {{kLeadI, 1}, {kLeadAVF, 6}, {kLeadV1, 7}, {kLeadV2, 8}});
  if (!f.Open(W::VectorLoops)) return;
  f.Enable();
}

// The comparator and its calibration need the QRS onset.
void Comparator(Flow& f, CommandWindow window) {
  LoadSettings(f.state, CurrentPrinterIndex());
  if (!f.Load()) return;
  if (f.state.EcgHeader.RefPoints[2] < 10) {
    Dialogs().ShowMessage(MessageText(259, f.state.settings.Taal));
  } else {
    f.state.HeartRate = HeartRateInRange(f.state.HeartRate);
    if (!f.Open(window)) return;
  }
  f.Enable();
}

// The population statistics: the selected recording is confirmed by the
// automatic protocol (its report files are then current), the designer
// takes the selection, and the walk measures every row of the list.
void Statistics(Flow& f) {
  AppState& state = f.state;
  ResetSelection(state);
  const int remembered = f.window.SelectedGridRow();
  if (f.Load() && !f.Open(W::AutomaticProtocol)) return;
  f.Load();
  if (!f.Open(W::SelectionDesigner)) return;
  if (state.DesignerCancelled == 1) return;
  f.window.ShowStatistics({}, StatisticsRunningLabel(state.SelectionText));
  if (!f.Open(W::StatisticsRun)) return;
  f.window.ShowStatistics(state.StatisticsRows, StatisticsResultLabel(int(state.StatisticsRows.size()),
                                                                      state.StatisticsWalked, state.SelectionText));
  f.window.SelectGridRow(remembered);
}

void StatisticsStart(Flow& f) {
  f.window.ShowStatistics({}, QString());
  f.state.StatisticsShown = 1;
  f.window.RunActivation();
  Statistics(f);
}

void StatisticsStop(Flow& f) {
  f.state.StatisticsShown = 0;
  f.window.RunActivation();
}

// The protocol in automatic mode before a page: it writes the report the
// page prints beside the leads, and stores what it confirmed into the
// recording. A recording another program stored anew under its name
// meanwhile takes neither; the page would then print the leads read before
// beside the report last written, maybe another patient's: the command ends
// there, and says so (RecordingReplaced).
bool ReportForPage(Flow& f) {
  if (!f.Open(W::AutomaticProtocol)) return false;
  CheckLoadedRecordingUnchanged(f.state);
  return true;
}

// The printed pages: protocol in automatic mode (it writes the report the
// page shows), then the page.
void PrintPage(Flow& f, CommandWindow page, bool applyPrinterAgain) {
  ApplyPrinterChoice(f.state);
  if (f.Load()) {
    if (!ReportForPage(f)) return;
    BusyCursor busy;
    if (applyPrinterAgain) ReapplyPrinterIndex(f.state);
    if (!f.Open(page)) return;
  }
  f.Enable();
}

// The prints of long recordings need no report.
void PrintLong(Flow& f, CommandWindow window) {
  ApplyPrinterChoice(f.state);
  if (f.Load()) {
    BusyCursor busy;
    ReapplyPrinterIndex(f.state);
    if (!f.Open(window)) return;
  }
  f.Enable();
}

void PdfPage(Flow& f, CommandWindow page) {
  if (!f.Load()) return;
  if (!ReportForPage(f)) return;
  f.Open(page);
}

void PdfCondens(Flow& f) {
  f.Load();
  f.Open(W::PdfCondens);
}

void LayoutChooser(Flow& f) {
  if (f.Load() && !f.Open(W::AutomaticProtocol)) return;
  // Again in every case: the protocol may have rewritten the record.
  f.Load();
  if (!f.Open(W::LayoutChooser)) return;
  f.Enable();
}

// The multi-window view: the protocol window at the right, the viewer at the
// left and the rhythm strip below, all non-modal on the selected recording
// (core/multi_view.h). With an empty index they show whatever the buffers
// hold. A view still open is closed first (RunMainCommand), so no window is
// left behind without a way to close it.
void OpenMultiView(Flow& f) {
  AppState& state = f.state;
  LoadSettings(state, CurrentPrinterIndex());
  f.Load();
  const auto view = NewMultiView(state);
  state.multiView = view;
  view->protocol = OpenModelessCommandWindow(state, W::ProtocolWindow);
  state.ViewMode = 20;
  f.Load();
  state.MultiViewDone = 0;
  view->rhythm = OpenModelessCommandWindow(state, W::RhythmStrip);
  view->viewer = OpenModelessCommandWindow(state, W::Viewer);
  f.Load();
  if (view->protocol) view->protocol->BringToFront();
  state.EcgArgument = 0;
  f.Enable();
  if (state.Profile().multiViewClosesAtOnce) state.MultiViewDone = 1;
}

// A click on the main window once the view's protocol was confirmed (or,
// where the view closes at once, any time after it opened): the view's
// windows go and the patient's row is selected again. The name field is
// blank-padded; the search takes it without the padding, which no grid
// cell holds.
void CloseView(Flow& f) {
  const bool announced = f.state.Profile().multiViewClosesAtOnce;
  if (announced) Dialogs().ShowMessage(QStringLiteral("invisible"));
  CloseMultiView(f.state);
  const QString name = FixedFieldToString(f.state.EcgHeader.PatientName);
  if (announced) Dialogs().ShowMessage(name);
  f.window.SearchLastName(TrimRightText(name));
  f.state.MultiViewDone = 0;
}

void InterfaceDialog(Flow& f) { f.Open(W::InterfaceDialog); }

// The setup window. A confirmed window puts the new settings, language and
// work directory into force at once.
void Setup(Flow& f) {
  AppState& state = f.state;
  state.DialogCancelled = 0;
  if (!f.Open(W::SetupWindow)) return;
  state.settings.First = 1;
  if (state.DialogCancelled == 1) return;
  LoadSettings(state, CurrentPrinterIndex());
  f.window.ApplyLanguage();
  f.window.InitialiseData();
  f.Enable();
  f.window.UpdateSpeedButtonClick();
}

void Language(Flow& f) {
  if (f.Open(W::LanguageDialog)) f.window.ApplyLanguage();
}

void Directories(Flow& f) {
  const QString before = f.state.settings.WorkDir;
  if (!f.Open(W::DirectoryDialog)) return;
  // Where the list is refreshed only for another directory, the list and
  // its selected row stay as they were (compared exactly, as typed).
  if (f.state.Profile().directoryCommandReindexesOnChangeOnly && f.state.settings.WorkDir == before) return;
  f.window.UpdateSpeedButtonClick();
  if (f.state.EcgIndexList.size() >= 2) f.window.SelectGridRow(1);
}

// The filter test works on whatever the buffers hold when nothing loads.
void FilterTest(Flow& f) {
  f.Load();
  f.Open(W::FilterTest);
}

// The editor works on the recording in memory: no recording is loaded first.
void ProtocolEditor(Flow& f) { f.Open(W::ProtocolEditor); }

void Upload(Flow& f) {
  f.Load();
  f.Open(W::Upload);
}

// The web documents and the mail go to the desktop's handlers; like the
// original, nothing is said when there is none.
void OpenUrl(const QUrl& url) {
  if (!url.isEmpty()) Shell().OpenDocument(url.toString(QUrl::FullyEncoded));
}

// The help page of the language in force.
void Help(Flow& f) { f.Open(W::HelpDocument); }

void LargestStep(Flow& f) {
  f.Load();
  Dialogs().ShowMessage(LargestStepMessage(LargestStepOfLeadII(f.state)));
}

// The sibling program beside this one (the parallel-port program, or from
// it the main program) selects the same grid row of the same work
// directory. It is started with an argument list, and from the installation
// folder, never from the data folder: a work directory holding a program of
// that name must not decide what runs.
void StartSibling(Flow& f) {
  const QString program = QString::fromLatin1(f.state.Profile().mainWindow.siblingProgram);
  const QStringList args{QStringLiteral("SetPos"), QString::number(f.window.SelectedGridRow())};
  if (!Shell().StartProgram(SiblingProgramPath(program), args)) {
    Dialogs().ShowMessage(SiblingMissingMessage(program));
  }
}

// --- the commands ------------------------------------------------------------------

struct CommandEntry {
  MainCommand command;
  LoadRule load;
  void (*flow)(Flow&);  // nullptr: the command's window has not arrived yet
};

// Every command of the main window with its load rule and its flow. Reindex
// and Quit are the main window's own methods.
const std::vector<CommandEntry>& CommandTable() {
  using L = LoadRule;
  static const std::vector<CommandEntry> table = {
      {C::OpnameClick, L::Ignores, NewRecording},
      {C::Delete1Click, L::Own, [](Flow& f) { DeleteSelectedRecording(f.state, f.window); }},
      {C::Export1Click, L::Own, [](Flow& f) { ExportSelectedRecording(f.state, f.window); }},
      {C::Importeren1Click, L::Own, [](Flow& f) { ImportRecording(f.state, f.window); }},
      {C::ExporterennaarClick, L::Ignores, Upload},
      {C::UpdateSpeedButtonClick, L::None, [](Flow& f) { f.window.UpdateSpeedButtonClick(); }},
      {C::StoppenClick, L::None, [](Flow& f) { f.window.StoppenClick(); }},
      {C::ViewClick, L::Stops, View},
      {C::RefClick, L::Stops, References},
      {C::ComparatorClick, L::Stops, [](Flow& f) { Comparator(f, W::Comparator); }},
      {C::ProtocolClick, L::Stops, Protocol},
      {C::SpeedButton11Click, L::Stops, VectorLoops},
      {C::PrintenClick, L::Stops, [](Flow& f) { PrintPage(f, W::PrintPage27, true); }},
      {C::Ecg5sec1Click, L::Stops, [](Flow& f) { PrintPage(f, W::PrintPage5, false); }},
      {C::Average1Click, L::Stops, [](Flow& f) { PrintLong(f, W::PrintAverage); }},
      {C::Condens1Click, L::Stops, [](Flow& f) { PrintLong(f, W::PrintCondens); }},
      {C::PDF27sec1Click, L::Stops, [](Flow& f) { PdfPage(f, W::PdfPage25); }},
      {C::PDF5sec1Click, L::Stops, [](Flow& f) { PdfPage(f, W::PdfPage5); }},
      {C::PDFCondens1Click, L::Ignores, PdfCondens},
      {C::Start1Click, L::Ignores, StatisticsStart},
      {C::Stop2Click, L::None, StatisticsStop},
      {C::SetupClick, L::None, Setup},
      {C::Comport1Click, L::None, [](Flow& f) { f.Open(W::ComportDialog); }},
      {C::Taal1Click, L::None, Language},
      {C::Directory1Click, L::None, Directories},
      {C::SetupPrinter1Click, L::None, [](Flow& f) { f.Open(W::PrinterDialog); }},
      {C::SetupProtocol1Click, L::None, ProtocolEditor},
      {C::Interface1Click, L::None, InterfaceDialog},
      {C::Gebruikers1Click, L::None, [](Flow& f) { f.Open(W::UserDialog); }},
      {C::Onlinehandleiding1Click, L::None, [](Flow& f) { OpenUrl(ManualUrl(f.state.settings.Taal)); }},
      {C::Website1Click, L::None, [](Flow&) { OpenUrl(WebsiteUrl()); }},
      {C::Onlinebibliotheek1Click, L::None, [](Flow& f) { OpenUrl(LibraryUrl(f.state.settings.Taal)); }},
      {C::Emailons1Click, L::None, [](Flow& f) { Shell().OpenDocument(SupportMailUri(f.state.settings)); }},
      {C::Author1Click, L::None,
       [](Flow& f) { Dialogs().ShowMessage(AboutText(f.state.settings.Taal, f.state.build)); }},
      {C::SpeedButton2Click, L::None, Help},
      {C::ManySpeedButtonClick, L::Ignores, OpenMultiView},
  };
  return table;
}

const CommandEntry* FindCommand(MainCommand command) {
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

}  // namespace

const char* MainWindowCallName(MainWindowCall call) {
  switch (call) {
    case MainWindowCall::UserForm: return "UserForm";
    case MainWindowCall::Invisible: return "Invisible";
    case MainWindowCall::PrintSpeedButtonClick: return "PrintSpeedButtonClick";
    case MainWindowCall::Button2Click: return "Button2Click";
    case MainWindowCall::Button1Click: return "Button1Click";
    case MainWindowCall::Button3Click: return "Button3Click";
    case MainWindowCall::SpeedButton3Click: return "SpeedButton3Click";
    case MainWindowCall::AdvancedSpeedButtonClick: return "AdvancedSpeedButtonClick";
  }
  return "";
}

bool ProgramHasCall(Build build, MainWindowCall call) {
  switch (call) {
    case MainWindowCall::UserForm:
    case MainWindowCall::Invisible: return true;
    case MainWindowCall::Button1Click:
    case MainWindowCall::Button2Click:
    case MainWindowCall::Button3Click:
    case MainWindowCall::SpeedButton3Click: return ProfileOf(build).mainWindow.hasHiddenButtons;
    case MainWindowCall::PrintSpeedButtonClick:
    case MainWindowCall::AdvancedSpeedButtonClick: {
      const ToolButtonCall wanted = call == MainWindowCall::PrintSpeedButtonClick
                                        ? ToolButtonCall::PrintSpeedButtonClick
                                        : ToolButtonCall::AdvancedSpeedButtonClick;
      for (const ToolButtonDef& button : MainToolButtons(build)) {
        if (button.call == wanted) return true;
      }
      return false;
    }
  }
  return false;
}

const char* LoadRuleName(LoadRule rule) {
  switch (rule) {
    case LoadRule::None: return "none";
    case LoadRule::Stops: return "stops";
    case LoadRule::Ignores: return "ignores";
    case LoadRule::Own: return "own";
  }
  return "";
}

LoadRule LoadRuleOf(MainCommand command) {
  const CommandEntry* entry = FindCommand(command);
  return entry != nullptr ? entry->load : LoadRule::None;
}

void SetMainDispatchObserver(MainDispatchObserver observer) { Observer() = std::move(observer); }

namespace {

// RunMainCommand, the command's loads taking the recording file `file` (a
// host path) when one is given.
void RunCommandOn(MainCommand command, AppState& state, MainWindowHost& window, const QString& file) {
  // A command of another program is not part of this one: nothing reaches
  // its handler.
  if (!ProgramHasCommand(state.build, command)) return;
  if (Observer()) Observer()(QString::fromLatin1(MainCommandName(command)));
  const CommandEntry* entry = FindCommand(command);
  if (entry == nullptr || entry->flow == nullptr) return;
  // The open multi-window view works on the recording loaded now; a command
  // that loads another would leave its protocol window confirming into the
  // wrong one. The view closes first, writing nothing (a new view too
  // replaces the old one).
  if (entry->load != LoadRule::None) CloseMultiView(state);
  Flow flow{state, window, file};
  entry->flow(flow);
}

}  // namespace

void RunMainCommand(MainCommand command, AppState& state, MainWindowHost& window) {
  RunCommandOn(command, state, window, QString());
}

void RunMainWindowCall(MainWindowCall call, AppState& state, MainWindowHost& window) {
  if (!ProgramHasCall(state.build, call)) return;
  if (Observer()) Observer()(QString::fromLatin1(MainWindowCallName(call)));
  Flow flow{state, window, QString()};
  switch (call) {
    case MainWindowCall::UserForm: flow.Open(W::UserDialog); break;
    case MainWindowCall::Invisible: CloseView(flow); break;  // the multi-window view
    // Commands that load a recording close the multi-window view first, so
    // that its protocol window never writes into another recording.
    case MainWindowCall::PrintSpeedButtonClick:
      CloseMultiView(state);
      LayoutChooser(flow);
      break;
    case MainWindowCall::Button2Click:
      CloseMultiView(state);
      FilterTest(flow);
      break;
    case MainWindowCall::Button1Click:
      CloseMultiView(state);
      Comparator(flow, W::ComparatorCalibration);
      break;
    case MainWindowCall::Button3Click:
      CloseMultiView(state);
      LargestStep(flow);
      break;
    case MainWindowCall::SpeedButton3Click:
    case MainWindowCall::AdvancedSpeedButtonClick: StartSibling(flow); break;
  }
}

}  // namespace vantrel
