// The onboarding tour, as the shell uses it (stand-ins until it lands).
export {
  OnboardingTourProviderStandIn as OnboardingTourProvider,
  OnboardingTourStandIn as OnboardingTour,
  findTourModuleStandIn as findTourModule,
  useOnboardingTourStandIn as useOnboardingTour,
  type OnboardingTourContext,
} from './standIns/onboardingTourStandIn'
