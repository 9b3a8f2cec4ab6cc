import { act, render, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { Editor } from '@tiptap/react'
import { installFakeHostBridge, type FakeHostBridge } from '../../../core/host/testing/fakeHostBridge'
import { SyncedVideo, syncedVideoMaxDriftSeconds } from './SyncedVideo'

let bridge: FakeHostBridge | null = null

afterEach(() => {
  bridge?.uninstall()
  bridge = null
  vi.restoreAllMocks()
})

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)))

/** The part of a note editor the receiver drives: `run` says whether the insert landed. */
function editorThat(applies: boolean) {
  const inserted: string[] = []
  const editor = {
    isDestroyed: false,
    chain: () => ({
      focus: () => ({ insertContent: (html: string) => ({ run: () => (applies && inserted.push(html), applies) }) }),
    }),
  }
  return { editor: editor as unknown as Editor, inserted }
}

describe('the notes pop-out’s receiver', () => {
  it('acknowledges an insert only once its editor applied it', async () => {
    bridge = installFakeHostBridge('panel-s-1-notes')
    vi.resetModules()
    const { useNotesInsertReceiver } = await import('./useNotesInsertReceiver')
    const ref: { current: Editor | null } = { current: null }
    renderHook(() => useNotesInsertReceiver('s-1', ref))
    await settle()
    const insert = (insertId: string, sessionId = 's-1') =>
      act(() => bridge!.raise('qv:notes-insert', { sessionId, html: '<p>x</p>', insertId }))
    const acks = () =>
      bridge!.emitted.filter((entry) => entry.event === 'qv:notes-insert-ack').map((entry) => entry.payload)

    insert('before-ready')
    const refusing = editorThat(false)
    ref.current = refusing.editor
    insert('refused')
    const applying = editorThat(true)
    ref.current = applying.editor
    insert('for-another-session', 'other')
    insert('applied')
    await settle()
    expect(applying.inserted).toEqual(['<p>x</p>'])
    expect(acks()).toEqual([{ sessionId: 's-1', insertId: 'applied', sourceLabel: 'panel-s-1-notes' }])
  })
})

describe('SyncedVideo', () => {
  it('jumps only when the main window’s time is more than 0.35 s away from its own', () => {
    const { container, rerender } = render(<SyncedVideo src="clip.webm" currentTimeMs={0} isPlaying={false} />)
    const video = container.querySelector('video')!
    expect(video.muted).toBe(true)
    video.currentTime = 10
    rerender(
      <SyncedVideo src="clip.webm" currentTimeMs={10_000 + syncedVideoMaxDriftSeconds * 1000 - 10} isPlaying={false} />,
    )
    expect(video.currentTime).toBe(10)
    rerender(<SyncedVideo src="clip.webm" currentTimeMs={10_400} isPlaying={false} />)
    expect(video.currentTime).toBeCloseTo(10.4)
  })
})
