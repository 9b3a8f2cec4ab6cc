// The settings subsystem, as the shell uses it. Each line names a stand-in until the real
// part lands; then the line re-exports the real one under the same name.
export { SettingsDialogStandIn as SettingsDialog } from './standIns/SettingsDialogStandIn'
export type { ReadingVoiceChoice, SettingsDialogProps } from './standIns/SettingsDialogStandIn'
export { releaseNotesMarkdownStandIn as releaseNotesMarkdown } from './standIns/releaseNotesStandIn'
