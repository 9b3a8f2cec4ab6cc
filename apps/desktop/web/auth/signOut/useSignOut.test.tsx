import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setApiBaseUrl } from '../../core/http'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { useUploadRecoveryStore } from '../../core/stores'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { useSignOut } from './useSignOut'

const oneUnsentTitle = 'Sign out and delete the unsent recording?'
const manyUnsentTitle = 'Sign out and delete the unsent recordings?'

const pending = {
  recoveryId: 'rec-1',
  type: 'recording' as const,
  title: 'Lecture',
  filename: 'lecture.webm',
  mimeType: 'audio/webm',
  blobSizeBytes: 10,
  createdAt: Date.now(),
}

function SignOutButton({ onSignedOut }: { onSignedOut: () => void }) {
  const { signOut, confirmation } = useSignOut(onSignedOut)
  return (
    <>
      <button type="button" onClick={() => void signOut()}>
        Sign out
      </button>
      {confirmation}
    </>
  )
}

beforeEach(() => {
  localStorage.clear()
  setApiBaseUrl('http://api.test')
  vi.stubGlobal('fetch', async () => new Response('{}', { status: 200 }))
  useUploadRecoveryStore.getState().clearAllPendingSessions()
  useAuthStore.setState({ user: sampleUser as User, accessToken: 'a', isAuthenticated: true, isInitialising: false })
})

afterEach(() => {
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

function setup() {
  const onSignedOut = vi.fn()
  render(<SignOutButton onSignedOut={onSignedOut} />)
  return { onSignedOut, user: userEvent.setup() }
}

describe('useSignOut', () => {
  it('signs out at once when nothing unsent would be lost', async () => {
    const { onSignedOut, user } = setup()
    await user.click(screen.getByRole('button', { name: 'Sign out' }))
    await waitFor(() => expect(onSignedOut).toHaveBeenCalled())
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(useAuthStore.getState().isAuthenticated).toBe(false)
  })

  it('asks before deleting unsent recordings; cancelling keeps the user and the recordings', async () => {
    useUploadRecoveryStore.getState().addPendingSession(pending)
    const { onSignedOut, user } = setup()
    await user.click(screen.getByRole('button', { name: 'Sign out' }))
    const dialog = await screen.findByRole('dialog', { name: oneUnsentTitle })
    expect(dialog).toHaveTextContent('1 recording has not been uploaded yet. Signing out deletes it from this device.')
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(onSignedOut).not.toHaveBeenCalled()
    expect(useAuthStore.getState().isAuthenticated).toBe(true)
    expect(useUploadRecoveryStore.getState().pendingSessions).toHaveLength(1)
  })

  it('counts more than one unsent recording in the plural', async () => {
    useUploadRecoveryStore.getState().addPendingSession(pending)
    useUploadRecoveryStore.getState().addPendingSession({ ...pending, recoveryId: 'rec-2' })
    const { user } = setup()
    await user.click(screen.getByRole('button', { name: 'Sign out' }))
    const dialog = await screen.findByRole('dialog', { name: manyUnsentTitle })
    expect(dialog).toHaveTextContent(
      '2 recordings have not been uploaded yet. Signing out deletes them from this device.',
    )
  })

  it('confirming signs out and deletes them', async () => {
    useUploadRecoveryStore.getState().addPendingSession(pending)
    const { onSignedOut, user } = setup()
    await user.click(screen.getByRole('button', { name: 'Sign out' }))
    const dialog = await screen.findByRole('dialog', { name: oneUnsentTitle })
    await user.click(within(dialog).getByRole('button', { name: 'Sign out' }))
    await waitFor(() => expect(onSignedOut).toHaveBeenCalled())
    expect(useUploadRecoveryStore.getState().pendingSessions).toEqual([])
  })
})
