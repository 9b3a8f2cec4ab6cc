// Profile, settings, the reading-voice picker and the onboarding tour, and the reading styles they apply.
export { applyReadingStyles } from './appearance/applyReadingStyles'
export { ProfileView, type ProfileViewProps } from './profile/ProfileView'
export { SettingsDialog, type ReadingVoiceChoice, type SettingsDialogProps } from './settings/SettingsDialog'
export { parseReleaseNotes, type Release, type ReleaseSection } from './settings/releaseNotes'
export { releaseNotesMarkdown } from './settings/releaseNotesMarkdown'
export { KeyboardShortcutsTab } from './settings/KeyboardShortcutsTab'
export { WhatsNewTab, releaseSectionStyle, stripBoldMarkers } from './settings/WhatsNewTab'
export { VoicePickerDialog, type VoiceOption, type VoicePickerDialogProps } from './voices/VoicePickerDialog'
export { readingVoiceOptions } from './voices/readingVoiceOptions'
export { PageTourButton, type PageTourButtonProps } from './onboarding/PageTourButton'
export {
  buildModuleTour,
  filterTourSteps,
  getModuleSteps,
  matchTourRoute,
  moduleTourSteps,
  stepConditionHolds,
  stepsInEffect,
  tourCloseFolderDialogEvent,
  tourSteps,
  tourTargets,
  type TourConditions,
  type TourStep,
} from './onboarding/tourSteps'
export {
  OnboardingTour,
  OnboardingTourProvider,
  findTourModule,
  hasModuleTour,
  useOnboardingTour,
  type OnboardingTourContext,
  type OnboardingTourProps,
} from './onboarding/onboardingTour'
