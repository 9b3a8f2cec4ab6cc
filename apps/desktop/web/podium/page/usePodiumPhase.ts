import { useInstructorStore } from '../store/InstructorStore'

/** The podium page's phase and its three moves. */
export function usePodiumPhase() {
  const phase = useInstructorStore((state) => state.phase)
  const setPhase = useInstructorStore((state) => state.setPhase)
  return {
    phase,
    beginPreparePreview: () => setPhase('PREPARE_PREVIEW'),
    enterPreviewing: () => setPhase('PREVIEWING'),
    resetToStandby: () => setPhase('STANDBY'),
  }
}
