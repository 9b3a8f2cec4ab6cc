import { screen } from '@testing-library/react'
import * as Y from 'yjs'
import { renderWithProviders } from '../../test/render'
import { chatArray, readChatMessages, type CaptionRole } from '../room/roomLayout'
import { CaptionChatPanel } from './CaptionChatPanel'

const guestId = 'g1'
const captionerId = 'captioner-1'

// One guest's chat as it may be stored: messages under an id, and older ones without any.
const stored = [
  { text: "the captioner's reply", senderId: captionerId, senderRole: 'captioner', senderName: 'Captioner' },
  { text: "the guest's question", senderId: guestId, senderRole: 'guest', senderName: 'Dana' },
  {
    text: 'the guest calling itself the captioner',
    senderId: guestId,
    senderRole: 'captioner',
    senderName: 'Captioner',
  },
  { text: 'another guest named like this one', senderId: 'g2', senderRole: 'guest', senderName: 'Dana' },
  { text: 'an older guest message', senderRole: 'guest', senderName: 'Dana' },
  { text: 'an older message that says the captioner wrote it', senderRole: 'captioner', senderName: 'Captioner' },
]

function chatMessages() {
  const chat = new Y.Doc()
  chatArray(chat, guestId).push(stored.map((message, i) => ({ id: `m${i}`, timestamp: i, ...message })))
  return readChatMessages(chat, guestId)
}

const ownership = () =>
  Object.fromEntries(
    [...document.querySelectorAll('[data-chat-message]')].map((bubble) => [
      bubble.lastElementChild?.textContent,
      bubble.getAttribute('data-chat-message'),
    ]),
  )

describe('CaptionChatPanel', () => {
  it.each<[string, CaptionRole, string, string, Record<string, 'own' | 'other'>]>([
    [
      'the captioner',
      'captioner',
      captionerId,
      'Captioner',
      {
        "the captioner's reply": 'own',
        "the guest's question": 'other',
        'the guest calling itself the captioner': 'other',
        'another guest named like this one': 'other',
        'an older guest message': 'other',
        'an older message that says the captioner wrote it': 'other',
      },
    ],
    [
      'the guest',
      'guest',
      guestId,
      'Dana',
      {
        "the captioner's reply": 'other',
        "the guest's question": 'own',
        'the guest calling itself the captioner': 'own',
        'another guest named like this one': 'other',
        'an older guest message': 'own',
        'an older message that says the captioner wrote it': 'other',
      },
    ],
  ])("shows %s's own messages by their sender id, never by role or name", (_who, role, id, name, expected) => {
    renderWithProviders(
      <CaptionChatPanel
        messages={chatMessages()}
        onSend={vi.fn()}
        senderId={id}
        senderRole={role}
        senderName={name}
        onClose={vi.fn()}
      />,
    )
    expect(ownership()).toEqual(expected)
    expect(screen.getAllByText(/^You ·/)).toHaveLength(Object.values(expected).filter((own) => own === 'own').length)
  })
})
