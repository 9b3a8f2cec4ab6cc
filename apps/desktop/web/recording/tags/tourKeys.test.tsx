import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useRef, type ReactElement } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { TourAwareHotkeysProvider } from '../../app/startup/TourAwareHotkeysProvider'
import { setLogThreshold } from '../../core/logger'
import { useOnboardingStore } from '../../core/stores'
import { installLayoutStubs } from '../../test/render'
import { TooltipProvider } from '../../ui'
import { SelectionToolbar } from '../../writing'
import { ScreenRecordingView } from '../screen/ScreenRecordingView'
import { RecordingView } from '../view/RecordingView'
import { recordingViewTags, useCaptionTagHotkeys } from './useCaptionTagHotkeys'

beforeEach(() => {
  setLogThreshold('silent')
  localStorage.clear()
  installLayoutStubs()
})
afterEach(() => act(() => useOnboardingStore.getState().clear()))

// The floating bar's grip says whether nudge mode is on.
const nudging = () => screen.queryByRole('button', { name: 'Stop moving toolbar' }) !== null

function recordingView(onStartFailed: () => void = () => {}): ReactElement {
  return (
    <RecordingView
      localSessionId="local-1"
      onFinish={async () => {}}
      onDiscard={() => {}}
      onNavigateHome={() => {}}
      onRecordingStartFailed={onStartFailed}
    />
  )
}

const screenRecordingView = <ScreenRecordingView onFinish={async () => {}} onDiscard={() => {}} />

function TagKeys({ insert }: { insert: () => void }) {
  useCaptionTagHotkeys(insert, recordingViewTags)
  return null
}

// A transcript line with words selected, so the selection toolbar shows.
function SelectedTranscript() {
  const containerRef = useRef<HTMLDivElement>(null)
  return (
    <div ref={containerRef}>
      <p data-surface="transcript" id="transcript">
        Plants use photosynthesis daily
      </p>
      <SelectionToolbar containerRef={containerRef} onBookmark={() => {}} />
    </div>
  )
}
function selectTranscriptWords() {
  Range.prototype.getBoundingClientRect ??= () => new DOMRect(200, 200, 40, 16)
  const text = document.getElementById('transcript')?.firstChild as Text
  const range = document.createRange()
  range.setStart(text, 0)
  range.setEnd(text, 'Plants'.length)
  act(() => {
    window.getSelection()?.removeAllRanges()
    window.getSelection()?.addRange(range)
    document.dispatchEvent(new Event('selectionchange'))
  })
}

interface KeyRow {
  keys: string
  /** Renders what binds the key; the answer tells whether the key did its work. */
  mount: () => { element: ReactElement; acted: () => boolean; ready?: () => void }
  press: string
  duringTour: 'on' | 'off'
}

const rows: KeyRow[] = [
  {
    keys: 'Space on the record page',
    mount: () => {
      const failed = vi.fn()
      return { element: recordingView(failed), acted: () => failed.mock.calls.length > 0 }
    },
    press: ' ',
    duringTour: 'on',
  },
  {
    keys: "Mod+; on the recording view's floating bar",
    mount: () => ({ element: recordingView(), acted: nudging }),
    press: '{Control>};{/Control}',
    duringTour: 'on',
  },
  {
    keys: "Mod+; on the screen recording's bar",
    mount: () => ({ element: screenRecordingView, acted: nudging }),
    press: '{Control>};{/Control}',
    duringTour: 'off',
  },
  {
    keys: "Mod+ArrowRight on the screen recording's bar",
    mount: () => ({ element: screenRecordingView, acted: nudging }),
    press: '{Control>}{ArrowRight}{/Control}',
    duringTour: 'off',
  },
  {
    keys: 'Alt+I, a caption tag',
    mount: () => {
      const insert = vi.fn()
      return { element: <TagKeys insert={insert} />, acted: () => insert.mock.calls.length > 0 }
    },
    press: '{Alt>}i{/Alt}',
    duringTour: 'off',
  },
  {
    keys: 'Mod+\\ to the selection toolbar',
    mount: () => ({
      element: <SelectedTranscript />,
      ready: selectTranscriptWords,
      acted: () => document.activeElement?.closest('[role="toolbar"]') != null,
    }),
    press: '{Control>}\\{/Control}',
    duringTour: 'off',
  },
]

describe('the keys while the onboarding tour runs', () => {
  it.each(rows.flatMap((row) => [false, true].map((tour) => [row.keys, tour, row] as const)))(
    '%s, tour running %s',
    async (_keys, tour, row) => {
      const { element, acted, ready } = row.mount()
      render(
        <TourAwareHotkeysProvider>
          <TooltipProvider>{element}</TooltipProvider>
        </TourAwareHotkeysProvider>,
      )
      ready?.()
      if (tour) act(() => useOnboardingStore.getState().start())
      // The key goes to the page itself, where nothing has the focus.
      act(() => (document.activeElement as HTMLElement | null)?.blur())
      await userEvent.setup().keyboard(row.press)
      const expected = !tour || row.duringTour === 'on'
      await vi.waitFor(() => expect(acted()).toBe(expected))
    },
  )
})
