import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it } from 'vitest'
import { TourAwareHotkeysProvider } from '../../app/startup/TourAwareHotkeysProvider'
import { useOnboardingStore } from '../../core/stores'
import { useBarNudging, useDraggableToolbar } from '../../ui'
import { useCaptionTagHotkeys } from './useCaptionTagHotkeys'

// A floating bar's nudge keys beside the caption-tag keys, under the app's own provider.
function Keys({ insert }: { insert: (label: string) => void }) {
  const drag = useDraggableToolbar()
  const { nudgeMode } = useBarNudging(drag, true)
  useCaptionTagHotkeys(insert)
  return <output aria-label="nudge mode">{String(nudgeMode)}</output>
}

afterEach(() => act(() => useOnboardingStore.getState().clear()))

describe('the keys while the onboarding tour runs', () => {
  it.each([
    [false, 1],
    [true, 0],
  ])('tour running %s: Mod+; still moves the bar, Alt+I inserts %i tags', async (running, inserted) => {
    const tags: string[] = []
    render(
      <TourAwareHotkeysProvider>
        <Keys insert={(label) => tags.push(label)} />
      </TourAwareHotkeysProvider>,
    )
    if (running) act(() => useOnboardingStore.getState().start())
    const user = userEvent.setup()
    await user.keyboard('{Control>};{/Control}')
    expect(screen.getByRole('status', { name: 'nudge mode' })).toHaveTextContent('true')
    await user.keyboard('{Alt>}i{/Alt}')
    expect(tags).toHaveLength(inserted)
  })
})
