// The panel over the real provider; only the agent service's client is replaced, since jsdom
// has neither WebSocket audio nor Web Audio.
import { act, cleanup, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { renderWithProviders } from '../../test/render'
import { TooltipProvider } from '../../ui'
import { agentQuestionMaxLength, type AgentConversation, type AgentSessionOptions } from '../agent/agentClient'
import { StudyAssistantProvider } from '../conversation/StudyAssistantProvider'
import { questionLimitNoticeAt, StudyAssistantPanel } from './StudyAssistantPanel'

const agent = vi.hoisted(() => ({
  options: null as AgentSessionOptions | null,
  conversation: null as AgentConversation | null,
  fail: false,
}))

vi.mock('../agent/agentClient', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../agent/agentClient')>()),
  Conversation: {
    startSession: vi.fn(async (options: AgentSessionOptions) => {
      if (agent.fail) throw new Error('refused')
      agent.options = options
      agent.conversation = {
        setMicMuted: vi.fn(),
        changeInputDevice: vi.fn(async () => {}),
        setVolume: vi.fn(),
        endSession: vi.fn(async () => {}),
        sendUserMessage: vi.fn(),
        sendUserActivity: vi.fn(),
        getInputByteFrequencyData: vi.fn(() => undefined),
        getOutputByteFrequencyData: vi.fn(() => undefined),
      }
      return agent.conversation
    }),
  },
}))

const voices = {
  voices: [{ voiceId: 'flite-slt', name: 'Sally', description: 'US English', accents: [] }],
  defaultVoiceId: 'flite-slt',
}

function renderPanel(props: { onGetVoices?: () => Promise<typeof voices>; active?: boolean } = {}) {
  return renderWithProviders(panel(props))
}

function panel(props: { onGetVoices?: () => Promise<typeof voices>; active?: boolean }) {
  return (
    <StudyAssistantProvider
      active={props.active ?? true}
      onGetToken={async () => ({ token: 'token', agentId: 'agent' })}
      onGetVoices={props.onGetVoices ?? (async () => voices)}
    >
      <StudyAssistantPanel />
    </StudyAssistantProvider>
  )
}

async function startTextConversation() {
  await userEvent.click(await screen.findByRole('button', { name: 'Start text-only conversation' }))
  await waitFor(() => expect(agent.options).not.toBeNull())
  act(() => agent.options?.onConnect?.({ conversationId: 'c1' }))
  return screen.findByRole('textbox', { name: 'Get quick answers from your study content…' })
}

beforeEach(() => {
  agent.options = null
  agent.conversation = null
  agent.fail = false
  localStorage.clear()
})
afterEach(cleanup)

describe('StudyAssistantPanel', () => {
  it('shows the failed start with Restart and without "Conversation ended."', async () => {
    agent.fail = true
    renderPanel()
    await userEvent.click(await screen.findByRole('button', { name: 'Start conversation' }))
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Failed to connect to the study assistant. Please try again.',
    )
    expect(screen.getByRole('button', { name: 'Restart' })).toBeEnabled()
    expect(screen.queryByText('Conversation ended.')).toBeNull()
  })

  it('starts without voices when the list fails, offering no voice button', async () => {
    renderPanel({ onGetVoices: async () => Promise.reject(new Error('offline')) })
    await waitFor(() => expect(screen.getByRole('button', { name: 'Start conversation' })).toBeEnabled())
    expect(screen.queryByRole('button', { name: /^Assistant voice:/ })).toBeNull()
    await startTextConversation()
  })

  it('holds a typed conversation: blanks offer voice, text is sent, agent lines split, the agent starts silent', async () => {
    renderPanel()
    expect(await screen.findByRole('button', { name: 'Assistant voice: Sally' })).toBeInTheDocument()
    const box = await startTextConversation()
    // The start timer has fired: the microphone was never unmuted for typing.
    await waitFor(() => expect(agent.conversation?.setVolume).toHaveBeenCalledWith({ volume: 0 }))
    expect(agent.conversation?.setMicMuted).toHaveBeenCalledWith(true)
    expect(agent.conversation?.setMicMuted).not.toHaveBeenCalledWith(false)
    expect(agent.options?.overrides?.tts?.voiceId).toBe('flite-slt')

    await userEvent.type(box, '   ')
    expect(screen.getByRole('button', { name: 'Start voice input' })).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Send' })).toBeNull()

    await userEvent.clear(box)
    await userEvent.type(box, ' What is osmosis? {Enter}')
    expect(agent.conversation?.sendUserMessage).toHaveBeenCalledWith('What is osmosis?')
    expect(agent.conversation?.sendUserActivity).toHaveBeenCalled()
    expect(box).toHaveValue('')
    expect(screen.getByRole('status', { name: 'Thinking' })).toBeInTheDocument()

    act(() => agent.options?.onMessage?.({ source: 'ai', message: 'At 0:04: water moves.\n\n<b>Not markup</b>' }))
    const rows = screen.getAllByText(/./, { selector: '[data-role] > div' }).map((row) => row.textContent)
    expect(rows).toEqual(['What is osmosis?', 'At 0:04: water moves.', '<b>Not markup</b>'])
    expect(screen.queryByRole('status', { name: 'Thinking' })).toBeNull()
    expect(screen.getByRole('button', { name: 'Unmute agent' })).toHaveAttribute('aria-pressed', 'true')

    // Only switching to voice opens the microphone.
    await userEvent.click(screen.getByRole('button', { name: 'Start voice input' }))
    expect(agent.conversation?.setMicMuted).toHaveBeenLastCalledWith(false)
    expect(await screen.findByRole('button', { name: 'Switch to text' })).toBeInTheDocument()

    await userEvent.click(screen.getByRole('button', { name: 'End conversation' }))
    expect(agent.conversation?.endSession).toHaveBeenCalled()
    expect(screen.getByText('Conversation ended.')).toBeInTheDocument()
    await userEvent.click(screen.getByRole('button', { name: 'Restart' }))
    expect(await screen.findByRole('button', { name: 'Start conversation' })).toBeInTheDocument()
  })

  it('keeps both starts disabled while the voices load', async () => {
    let deliver: (list: typeof voices) => void = () => {}
    renderPanel({ onGetVoices: () => new Promise((resolve) => (deliver = resolve)) })
    expect(await screen.findByText('Loading voices…')).toBeInTheDocument()
    for (const name of ['Start conversation', 'Start text-only conversation'])
      expect(screen.getByRole('button', { name })).toBeDisabled()
    act(() => deliver(voices))
    for (const name of ['Start conversation', 'Start text-only conversation'])
      await waitFor(() => expect(screen.getByRole('button', { name })).toBeEnabled())
  })

  describe('with microphones', () => {
    // The browser opens "desk-microphone-id" for a plain request; one microphone has no label.
    const devices = [
      { kind: 'audioinput', deviceId: 'default', label: 'Default' },
      { kind: 'audioinput', deviceId: 'a1b2c3d4e5f6', label: '' },
      { kind: 'audioinput', deviceId: 'desk-microphone-id', label: 'Desk microphone' },
      { kind: 'videoinput', deviceId: 'camera-id', label: 'Camera' },
    ]
    beforeEach(() => {
      const track = { stop: vi.fn(), getSettings: () => ({ deviceId: 'desk-microphone-id' }) }
      Object.defineProperty(navigator, 'mediaDevices', {
        configurable: true,
        value: {
          getUserMedia: async () => ({ getAudioTracks: () => [track], getTracks: () => [track] }),
          enumerateDevices: async () => devices,
        },
      })
    })
    afterEach(() => Reflect.deleteProperty(navigator, 'mediaDevices'))

    it.each([
      ['a stored microphone still connected', 'a1b2c3d4e5f6', 'a1b2c3d4e5f6', 'Microphone a1b2c3d4'],
      ['a stored microphone no longer connected', 'gone-microphone-id', 'desk-microphone-id', 'Desk microphone'],
      ['no stored microphone', null, 'desk-microphone-id', 'Desk microphone'],
    ])('lists the inputs and selects %s', async (_case, stored, selected, shown) => {
      if (stored) localStorage.setItem('qv-preferred-input-device-id', stored)
      renderPanel()
      const select = await screen.findByRole('combobox', { name: 'Microphone' })
      await waitFor(() => expect(select).toHaveTextContent(shown))
      await userEvent.click(select)
      const options = (await screen.findAllByRole('option')).map((option) => option.textContent)
      expect(options).toEqual(['Microphone a1b2c3d4', 'Desk microphone'])
      await userEvent.keyboard('{Escape}')
      await startTextConversation()
      expect(agent.options?.inputDeviceId).toBe(selected)
    })
  })

  it('keeps the disclaimer hidden once dismissed, in a later provider too', async () => {
    const first = renderPanel()
    await startTextConversation()
    await userEvent.click(screen.getByRole('button', { name: 'Close' }))
    expect(localStorage.getItem('qv-ai-disclaimer-hidden')).toBe('true')
    first.unmount()
    renderPanel()
    await startTextConversation()
    expect(screen.queryByText(/You're chatting with an AI study assistant/)).toBeNull()
  })

  it('a session error of the service ends the conversation with "Connection lost"', async () => {
    renderPanel()
    await startTextConversation()
    act(() => agent.options?.onError?.('bad_token'))
    expect(await screen.findByRole('alert')).toHaveTextContent('Connection lost - try again soon.')
  })

  it('a refused or unanswered question shows its line, clears the dots and leaves the conversation open', async () => {
    renderPanel()
    const box = await startTextConversation()
    await userEvent.type(box, 'Why?{Enter}')
    expect(screen.getByRole('status', { name: 'Thinking' })).toBeInTheDocument()
    act(() =>
      agent.options?.onError?.('The study agent could not answer that.', { code: 'server_error', closed: false }),
    )
    expect(await screen.findByRole('alert')).toHaveTextContent('The study agent could not answer that.')
    expect(screen.queryByRole('status', { name: 'Thinking' })).toBeNull()
    expect(box).toBeEnabled()
    // The next question clears the line.
    await userEvent.type(box, 'Why not?{Enter}')
    expect(agent.conversation?.sendUserMessage).toHaveBeenLastCalledWith('Why not?')
    expect(screen.queryByRole('alert')).toBeNull()
  })

  it('a spoken question answered before its silence is over leaves no thinking dots behind', async () => {
    // The clock the speech guess reads is the test's from the start.
    vi.useFakeTimers({ shouldAdvanceTime: true, toFake: ['setTimeout', 'clearTimeout', 'Date'] })
    try {
      const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime })
      renderPanel()
      const start = await screen.findByRole('button', { name: 'Start conversation' })
      await waitFor(() => expect(start).toBeEnabled())
      await user.click(start)
      await waitFor(() => expect(agent.options).not.toBeNull())
      act(() => agent.options?.onConnect?.({ conversationId: 'c1' }))
      await waitFor(() => expect(agent.conversation?.setMicMuted).toHaveBeenCalledWith(false))
      // Three seconds of a question, its end heard, and the answer in at once.
      act(() => agent.options?.onVadScore?.({ vadScore: 0.95 }))
      act(() => void vi.advanceTimersByTime(3000))
      act(() => agent.options?.onVadScore?.({ vadScore: 0.05 }))
      act(() => agent.options?.onMessage?.({ source: 'ai', message: 'At 0:04: water moves.' }))
      act(() => void vi.advanceTimersByTime(5000))
      expect(screen.queryByRole('status', { name: 'Thinking' })).toBeNull()
    } finally {
      vi.useRealTimers()
    }
  })

  it('holds the text box to the longest question and says so as it nears it', async () => {
    renderPanel()
    const box = await startTextConversation()
    await userEvent.click(box)
    await userEvent.paste('a'.repeat(agentQuestionMaxLength - questionLimitNoticeAt - 1))
    expect(screen.queryByTestId('question-limit')).toBeNull()
    await userEvent.paste('a')
    expect(screen.getByTestId('question-limit')).toHaveTextContent(`${questionLimitNoticeAt} characters left`)
    await userEvent.paste('b'.repeat(3000))
    expect(box).toHaveValue(
      'a'.repeat(agentQuestionMaxLength - questionLimitNoticeAt) + 'b'.repeat(questionLimitNoticeAt),
    )
    expect(screen.getByTestId('question-limit')).toHaveTextContent('2,000')
  })

  it('turning inactive while the voices load leaves nothing loading', async () => {
    const view = renderPanel({ onGetVoices: () => new Promise(() => {}) })
    expect(await screen.findByText('Loading voices…')).toBeInTheDocument()
    view.rerender(
      <TooltipProvider>{panel({ onGetVoices: () => new Promise(() => {}), active: false })}</TooltipProvider>,
    )
    await waitFor(() => expect(screen.queryByText('Loading voices…')).toBeNull())
    expect(screen.getByRole('button', { name: 'Start conversation' })).toBeEnabled()
  })

  it('turning inactive returns to the start, and the dropped conversation’s late notices change nothing', async () => {
    const view = renderPanel()
    await startTextConversation()
    const dropped = agent.options
    view.rerender(
      <TooltipProvider>
        <StudyAssistantProvider active={false} onGetToken={async () => ({ token: 'token', agentId: 'agent' })}>
          <StudyAssistantPanel />
        </StudyAssistantProvider>
      </TooltipProvider>,
    )
    expect(await screen.findByRole('button', { name: 'Start conversation' })).toBeInTheDocument()
    expect(agent.conversation?.endSession).toHaveBeenCalled()
    act(() => {
      dropped?.onDisconnect?.({ reason: 'user' })
      dropped?.onMessage?.({ source: 'ai', message: 'Too late' })
    })
    expect(screen.getByRole('button', { name: 'Start conversation' })).toBeInTheDocument()
    expect(screen.queryByText('Too late')).toBeNull()
  })
})
