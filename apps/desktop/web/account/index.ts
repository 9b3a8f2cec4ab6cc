// Profile, settings and the onboarding tour, and the reading styles they apply.
export { applyReadingStyles } from './appearance/applyReadingStyles'
export { ProfileView, type ProfileViewProps } from './profile/ProfileView'
export { SettingsDialog, type ReadingVoiceChoice, type SettingsDialogProps } from './settings/SettingsDialog'
export { parseReleaseNotes, type Release, type ReleaseSection } from './settings/releaseNotes'
export { releaseNotesMarkdown } from './settings/releaseNotesMarkdown'
export {
  OnboardingTour,
  OnboardingTourProvider,
  findTourModule,
  useOnboardingTour,
  type OnboardingTourContext,
  type OnboardingTourProps,
} from './onboarding/onboardingTour'
