import { resetAllStores } from '../../core/stores'
import { initialInstructorState, useInstructorStore } from './InstructorStore'

describe('InstructorStore', () => {
  it('changes only the named fields, and the sign-out wipe restores every initial value', () => {
    const store = useInstructorStore.getState()
    store.selectPodium('p-1', 'hw-1')
    store.setPhase('PREVIEWING')
    store.setPreviewCredentials({ roomName: 'r', livekitUrl: 'ws://x', viewerToken: 't' })
    store.setRecordingId('s-1')
    store.setIsRecording(true)
    store.setStreamName('Room 101 - December 14, 2026')
    store.toggleMuted()
    store.setError(new Error('x'))
    expect(useInstructorStore.getState()).toMatchObject({
      phase: 'PREVIEWING',
      selectedPodiumId: 'p-1',
      selectedPodiumHardwareId: 'hw-1',
      recordingId: 's-1',
      isRecording: true,
      muted: true,
    })
    resetAllStores()
    const state = useInstructorStore.getState()
    const fields = Object.keys(initialInstructorState) as (keyof typeof initialInstructorState)[]
    expect(Object.fromEntries(fields.map((field) => [field, state[field]]))).toEqual(initialInstructorState)
  })
})
