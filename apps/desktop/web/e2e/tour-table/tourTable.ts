// Test-only: the onboarding tour's own step table, built by e2e/lib/tour-table.mjs for the
// journeys to walk, so they check the steps the app shows rather than a copy of them.
export {
  matchTourRoute,
  moduleTourSteps,
  stepsInEffect,
  tourSteps,
  type TourStep,
} from '../../account/onboarding/tourSteps'
